// The program as a process whose standard output fails: closed, a full device, a reader that has gone
// away. Each time it must still end normally with status 0.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

enum class fault { closed, full_device, broken_pipe };

// Starts the program with the fault on its standard output and returns its wait status. SIGPIPE is
// reset to its default in the child, whatever the test runner ignores, so that only the program's own
// handling keeps it alive.
int run_with(fault f)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int pipe_fds[2] = {-1, -1};
    switch (f) {
    case fault::closed:
        posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
        break;
    case fault::full_device:
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0);
        break;
    case fault::broken_pipe:
        if (pipe(pipe_fds) != 0) {
            return -1;
        }
        close(pipe_fds[0]); // the reader is gone before the first write
        posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
        break;
    }
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);

    // A program for another CPU runs under its emulator (qemu-user), which passes the signals through.
    char emulator[] = SATWARDEN_EMULATOR;
    char program[] = SATWARDEN_PROGRAM;
    char* with_emulator[] = {emulator, program, nullptr};
    char* alone[] = {program, nullptr};
    char** argv = emulator[0] != '\0' ? with_emulator : alone;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, &attr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (pipe_fds[1] >= 0) {
        close(pipe_fds[1]);
    }
    int status = -1;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid) {
        return -1;
    }
    return status;
}

TEST(StdoutFaults, ProgramEndsWithStatus0)
{
    const struct {
        const char* name;
        fault f;
    } cases[] = {
        {"closed", fault::closed},
        {"/dev/full", fault::full_device},
        {"broken pipe", fault::broken_pipe},
    };
    for (const auto& c : cases) {
        const int status = run_with(c.f);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "stdout " << c.name << ": wait status " << status
            << (WIFSIGNALED(status) ? ", killed by signal " + std::to_string(WTERMSIG(status)) : "");
    }
}

} // namespace
