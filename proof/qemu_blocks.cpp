// A plugin of qemu-user's that hands the path witness (path_witness.py) the address of every block of
// code that the program's first thread starts, in order, each as 8 bytes in this machine's order, to
// the file (a pipe) that its one argument names:
//
//   qemu-<cpu> -plugin <build>/proof/qemu_blocks.so,out=<file> <program> --paths
//
// It is built for the machine that runs qemu, whatever the build's target. qemu calls it on every
// block it runs, chained or not, so that the program runs at qemu's own speed: a log of every block
// (-d nochain,exec) writes a line of text for each, which takes twenty times as long. wine's own
// threads (the second and later, under qemu-i386) are not the program's, and are left out.
#include <cstdint>
#include <cstdio>
#include <cstring>

// qemu's plugin interface, version 1 (qemu 7.2's qemu-plugin.h): the few declarations used, as qemu
// exports them to the plugins it loads.
extern "C" {
using qemu_plugin_id_t = std::uint64_t;
struct qemu_plugin_tb;
struct qemu_info_t;
enum qemu_plugin_cb_flags { QEMU_PLUGIN_CB_NO_REGS };
void qemu_plugin_register_vcpu_tb_trans_cb(qemu_plugin_id_t id,
                                           void (*translated)(qemu_plugin_id_t id, qemu_plugin_tb* tb));
void qemu_plugin_register_vcpu_tb_exec_cb(qemu_plugin_tb* tb, void (*started)(unsigned int cpu, void* data),
                                          qemu_plugin_cb_flags flags, void* data);
std::uint64_t qemu_plugin_tb_vaddr(const qemu_plugin_tb* tb);
void qemu_plugin_register_atexit_cb(qemu_plugin_id_t id, void (*ended)(qemu_plugin_id_t id, void* data),
                                    void* data);
[[gnu::visibility("default")]] extern const int qemu_plugin_version;
[[gnu::visibility("default")]] int qemu_plugin_install(qemu_plugin_id_t id, const qemu_info_t* info, int argc,
                                                       char** argv);
}

const int qemu_plugin_version = 1;

namespace {

std::FILE* out = nullptr;
// The addresses not yet written: a megabyte, as the witness's pipe holds.
std::uint64_t waiting[1 << 17];
std::size_t count = 0;

void write_waiting()
{
    std::fwrite(waiting, sizeof waiting[0], count, out);
    count = 0;
}

// Each block's address rides with it as its callback's data, which qemu hands back at every start.
void started(unsigned int cpu, void* address)
{
    if (cpu != 0) {
        return;
    }
    waiting[count++] = reinterpret_cast<std::uintptr_t>(address);
    if (count == sizeof waiting / sizeof waiting[0]) {
        write_waiting();
    }
}

void translated(qemu_plugin_id_t, qemu_plugin_tb* tb)
{
    const auto address = static_cast<std::uintptr_t>(qemu_plugin_tb_vaddr(tb));
    qemu_plugin_register_vcpu_tb_exec_cb(tb, started, QEMU_PLUGIN_CB_NO_REGS,
                                         reinterpret_cast<void*>(address));
}

void ended(qemu_plugin_id_t, void*)
{
    write_waiting();
    std::fclose(out);
}

} // namespace

int qemu_plugin_install(qemu_plugin_id_t id, const qemu_info_t*, int argc, char** argv)
{
    if (argc != 1 || std::strncmp(argv[0], "out=", 4) != 0) {
        std::fprintf(stderr, "qemu_blocks: error: one argument, out=<file>\n");
        return 1;
    }
    out = std::fopen(argv[0] + 4, "wb");
    if (out == nullptr) {
        std::fprintf(stderr, "qemu_blocks: error: cannot write %s\n", argv[0] + 4);
        return 1;
    }
    std::setvbuf(out, nullptr, _IONBF, 0); // whole megabytes go at once
    qemu_plugin_register_vcpu_tb_trans_cb(id, translated);
    qemu_plugin_register_atexit_cb(id, ended, nullptr);
    return 0;
}
