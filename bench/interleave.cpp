// Times two programs in interleaved pairs, standard output to /dev/null, and prints the median wall
// time of each and the median ratio of a pair. The order within a pair alternates, so that neither
// program always runs on a warmer machine.
//
//   interleave <pairs> <program> <baseline>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Microseconds from spawning the program to having reaped it; negative if it did not exit with 0.
double run_once(char* program)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {program, nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = -1;
    const bool ran = posix_spawn(&pid, program, &actions, nullptr, argv, environ) == 0 &&
                     waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const auto stop = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    return ran ? std::chrono::duration<double, std::micro>(stop - start).count() : -1;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    const long pairs = argc == 4 ? std::strtol(argv[1], nullptr, 10) : 0;
    if (pairs <= 0) {
        std::fprintf(stderr, "usage: interleave <pairs> <program> <baseline>\n");
        return 2;
    }
    std::vector<double> program, baseline, ratio;
    for (long i = 0; i < pairs; ++i) {
        const bool program_first = i % 2 == 0;
        const double first = run_once(program_first ? argv[2] : argv[3]);
        const double second = run_once(program_first ? argv[3] : argv[2]);
        if (first < 0 || second < 0) {
            std::fprintf(stderr, "interleave: a run did not exit with status 0\n");
            return 1;
        }
        program.push_back(program_first ? first : second);
        baseline.push_back(program_first ? second : first);
        ratio.push_back(program.back() / baseline.back());
    }
    std::printf("%.0f us %.0f us %.3f\n", median(program), median(baseline), median(ratio));
    return 0;
}
