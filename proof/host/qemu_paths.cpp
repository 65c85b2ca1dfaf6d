// A plugin of qemu-user's that watches the calls of a program of the proof run with --paths and writes,
// for each call, which body it entered, a digest of the path it ran and a digest of the memory it
// touched, for the path witness (path_witness.py):
//
//   qemu-<cpu> -plugin <build>/proof/qemu_paths.so,watch=<file>,out=<file>[,ran=<file>] <program> --paths
//
// The watch file says where the program's code lies, one item a line, addresses in hexadecimal:
//   caller <start> <end>     call_every_value, which makes the calls
//   done <start> <end>       paths_done, where the watch ends
//   body <entry> <end>       each function a call may enter, from its entry up to its end, in the order
//                            of the record's entry numbers
// Nothing is watched before a block of the caller first starts (the program calls each body once before,
// for its first call's set-up). A call begins where a block starts at a body's entry while no call is
// open, and ends where a block of the caller starts again: the body has returned, however often it went
// through its own entry. Its path is every block that the program's first thread starts in between (wine's
// own threads, under qemu-i386, are not the program's); its accesses, every load and store that those blocks
// make, by address, width and direction, wherever the code lies. The caller itself makes the same accesses at
// every argument value but the value, and is not watched. For each call the out file gets a record of 24
// bytes in this machine's order: the entry's number (32 bits), how many of its blocks lay outside the
// body (32 bits; all ones for a call still open when the watch ended), a digest of the addresses of its
// blocks, in order, with their count (64 bits), and one of its accesses, in order, with their count (64
// bits); last, a record whose entry's number is all ones. So a program that runs a billion blocks hands
// the witness a few megabytes. ran: a file that gets, at the end, the code that any call ran, a line
// "code <start> <end>" (hexadecimal, the end excluded) for each block that qemu translated there, so that
// the scan tells code that ran from code that no call reached; and a line "went <start> <end> <to>" for
// each way a call went from one block to another that does not follow it (a branch taken, a call, a
// jump, a return), so that the scan follows a call through a register where the calls went. It is built
// for the machine that runs qemu, whatever the program's target.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// qemu's plugin interface, version 1 (qemu 7.2's qemu-plugin.h): the few declarations used, as qemu
// exports them to the plugins it loads.
extern "C" {
using qemu_plugin_id_t = std::uint64_t;
struct qemu_plugin_tb;
struct qemu_info_t;
struct qemu_plugin_insn;
enum qemu_plugin_cb_flags { QEMU_PLUGIN_CB_NO_REGS };
enum qemu_plugin_mem_rw { QEMU_PLUGIN_MEM_R = 1, QEMU_PLUGIN_MEM_W, QEMU_PLUGIN_MEM_RW };
using qemu_plugin_meminfo_t = std::uint32_t; // the access's width, sign, order and direction
void qemu_plugin_register_vcpu_tb_trans_cb(qemu_plugin_id_t id,
                                           void (*translated)(qemu_plugin_id_t id, qemu_plugin_tb* tb));
void qemu_plugin_register_vcpu_tb_exec_cb(qemu_plugin_tb* tb, void (*started)(unsigned int cpu, void* data),
                                          qemu_plugin_cb_flags flags, void* data);
std::uint64_t qemu_plugin_tb_vaddr(const qemu_plugin_tb* tb);
std::size_t qemu_plugin_tb_n_insns(const qemu_plugin_tb* tb);
qemu_plugin_insn* qemu_plugin_tb_get_insn(const qemu_plugin_tb* tb, std::size_t index);
std::uint64_t qemu_plugin_insn_vaddr(const qemu_plugin_insn* insn);
std::size_t qemu_plugin_insn_size(const qemu_plugin_insn* insn);
void qemu_plugin_register_vcpu_mem_cb(qemu_plugin_insn* insn,
                                      void (*accessed)(unsigned int cpu, qemu_plugin_meminfo_t info,
                                                       std::uint64_t address, void* data),
                                      qemu_plugin_cb_flags flags, qemu_plugin_mem_rw rw, void* data);
void qemu_plugin_register_atexit_cb(qemu_plugin_id_t id, void (*ended)(qemu_plugin_id_t id, void* data),
                                    void* data);
[[gnu::visibility("default")]] extern const int qemu_plugin_version;
[[gnu::visibility("default")]] int qemu_plugin_install(qemu_plugin_id_t id, const qemu_info_t* info, int argc,
                                                       char** argv);
}

const int qemu_plugin_version = 1;

namespace {

struct range {
    std::uint64_t start;
    std::uint64_t end; // excluded
    bool holds(std::uint64_t pc) const { return start <= pc && pc < end; }
};

// Where the program's code lies, as the watch file says.
constexpr std::size_t most_entries = (1 << 14) - 1;
range entries[most_entries];
std::size_t entry_count = 0;
range caller{0, 0};
range done{0, 0};

// A block's address, with what it is: the number of the entry it starts at, plus one (0: none), in the
// low 14 bits, then whether it is the caller's and paths_done's. User space addresses have 48 bits at
// most, which leaves the 16 below them.
constexpr std::uint64_t entry_bits = 0x3fff, in_caller = 1 << 14, in_done = 1 << 15;

// Each block that qemu translated, by its address, rides with it as its callback's data: its tag (as
// above), where its code ends (the furthest of its translations, should qemu translate it anew) and
// whether a call ran it. A table of fixed size, in which a block's address finds its slot.
struct block {
    std::uint64_t tag;
    std::uint64_t end;
    std::uint64_t went; // where a call last went from it, other than on to its end: most go one way
    bool ran;
};
constexpr std::size_t most_blocks = std::size_t{1} << 18;
block blocks_translated[most_blocks];
std::size_t blocks_held = 0;

// The slot of a block's tag, or nullptr where the table is too full for another block.
block* slot_of(std::uint64_t tag)
{
    std::size_t i = static_cast<std::size_t>((tag >> 16) * 0x9e3779b97f4a7c15ULL >> 46) & (most_blocks - 1);
    while (blocks_translated[i].tag != 0 && blocks_translated[i].tag != tag) {
        i = (i + 1) & (most_blocks - 1);
    }
    if (blocks_translated[i].tag == 0) {
        if (blocks_held == most_blocks / 2) {
            return nullptr;
        }
        ++blocks_held;
        blocks_translated[i].tag = tag;
    }
    return &blocks_translated[i];
}

// Each way that a call went from a block to another, by the block's address, its end and the other's
// address: a table of fixed size, as that of the blocks, written to the ran file at the end.
struct way {
    std::uint64_t from;
    std::uint64_t end;
    std::uint64_t to;
};
constexpr std::size_t most_ways = std::size_t{1} << 17;
way ways[most_ways];
std::size_t ways_held = 0;

// Keeps a way that a call went, once; false where the table is too full for another.
bool keep_way(const block& from, std::uint64_t to)
{
    const std::uint64_t pc = from.tag >> 16;
    std::size_t i =
        static_cast<std::size_t>((pc ^ to * 0xbf58476d1ce4e5b9ULL) * 0x9e3779b97f4a7c15ULL >> 47) &
        (most_ways - 1);
    while (ways[i].to != 0 && (ways[i].from != pc || ways[i].to != to)) {
        i = (i + 1) & (most_ways - 1);
    }
    if (ways[i].to == 0) {
        if (ways_held == most_ways / 2) {
            return false;
        }
        ++ways_held;
        ways[i] = {pc, from.end, to};
    }
    return true;
}

struct record {
    std::uint32_t entry;
    std::uint32_t outside;
    std::uint64_t digest;
    std::uint64_t accessed;
};
constexpr std::uint32_t open_at_end = 0xffffffff, last_record = 0xffffffff;

std::FILE* out = nullptr;
const char* ran_path = nullptr;
record waiting[1 << 16];
std::size_t count = 0;

// The call being watched: its entry's number (open_at_end for none), its digests so far, its blocks
// and accesses.
std::uint32_t open = open_at_end;
std::uint64_t digest = 0;
std::uint64_t blocks = 0;
std::uint64_t accessed = 0;
std::uint64_t accesses = 0;
std::uint32_t outside = 0;
block* last = nullptr; // the open call's block before this one
// Nothing is watched before the caller first runs (the calls that set each body up, call_each_once),
// nor after paths_done.
bool begun = false;
bool watching = true;

void write_waiting()
{
    std::fwrite(waiting, sizeof waiting[0], count, out);
    count = 0;
}

void put(record r)
{
    waiting[count++] = r;
    if (count == sizeof waiting / sizeof waiting[0]) {
        write_waiting();
    }
}

// Each block's address into the digest, multiplied and folded so that the order of blocks counts.
void mix(std::uint64_t pc)
{
    digest = (digest ^ pc) * 0x9e3779b97f4a7c15ULL;
    digest ^= digest >> 29;
    ++blocks;
}

// Each access of an open call into its digest, as its blocks go into theirs.
void access(unsigned int cpu, qemu_plugin_meminfo_t info, std::uint64_t address, void*)
{
    if (cpu != 0 || open == open_at_end) {
        return;
    }
    // the address, then the access's width, sign, order and direction (qemu's word, whose direction
    // lies in its bits 16 and 17), each mixed in on its own, so that no bit of either is lost
    accessed = (accessed ^ address) * 0x9e3779b97f4a7c15ULL;
    accessed = (accessed ^ info) * 0xbf58476d1ce4e5b9ULL;
    accessed ^= accessed >> 29;
    ++accesses;
}

void started(unsigned int cpu, void* data)
{
    if (cpu != 0 || !watching) {
        return;
    }
    block& seen = *static_cast<block*>(data);
    const std::uint64_t tag = seen.tag;
    const std::uint64_t pc = tag >> 16;
    begun = begun || (tag & in_caller) != 0;
    if (!begun) {
        return;
    }
    if (open == open_at_end) {
        if ((tag & entry_bits) != 0) {
            open = static_cast<std::uint32_t>((tag & entry_bits) - 1);
            digest = 0x243f6a8885a308d3ULL;
            accessed = 0x13198a2e03707344ULL;
            blocks = 0;
            accesses = 0;
            outside = 0;
            mix(pc);
            seen.ran = true;
            last = &seen;
        } else if ((tag & in_done) != 0) {
            put({last_record, 0, 0, 0});
            watching = false;
        }
        return;
    }
    if ((tag & in_caller) != 0) {
        put({open, outside, digest ^ (blocks * 0xc2b2ae3d27d4eb4fULL),
             accessed ^ (accesses * 0xc2b2ae3d27d4eb4fULL)});
        open = open_at_end;
    } else if ((tag & in_done) != 0) {
        put({open, open_at_end, 0, 0});
        put({last_record, 0, 0, 0});
        watching = false;
    } else {
        mix(pc);
        outside += entries[open].holds(pc) ? 0U : 1U;
        seen.ran = true;
        if (ran_path != nullptr && pc != last->end && pc != last->went) {
            if (!keep_way(*last, pc)) {
                std::fprintf(stderr, "qemu_paths: error: more than %zu ways from block to block\n",
                             most_ways / 2);
                std::fflush(stderr);
                std::_Exit(1);
            }
            last->went = pc;
        }
        last = &seen;
    }
}

void translated(qemu_plugin_id_t, qemu_plugin_tb* tb)
{
    const std::uint64_t pc = qemu_plugin_tb_vaddr(tb);
    std::uint64_t tag = pc << 16;
    for (std::size_t i = 0; i < entry_count; ++i) {
        if (entries[i].start == pc) {
            tag |= i + 1;
            break;
        }
    }
    tag |= caller.holds(pc) ? in_caller : 0;
    tag |= done.holds(pc) ? in_done : 0;
    block* const slot = slot_of(tag);
    const std::size_t n = qemu_plugin_tb_n_insns(tb);
    if (slot == nullptr) {
        std::fprintf(stderr, "qemu_paths: error: more than %zu blocks of code\n", most_blocks / 2);
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (n > 0) {
        const qemu_plugin_insn* const last = qemu_plugin_tb_get_insn(tb, n - 1);
        const std::uint64_t end = qemu_plugin_insn_vaddr(last) + qemu_plugin_insn_size(last);
        slot->end = end > slot->end ? end : slot->end;
    }
    qemu_plugin_register_vcpu_tb_exec_cb(tb, started, QEMU_PLUGIN_CB_NO_REGS, slot);
    if ((tag & (in_caller | in_done)) == 0) {
        for (std::size_t i = 0; i < n; ++i) {
            qemu_plugin_register_vcpu_mem_cb(qemu_plugin_tb_get_insn(tb, i), access, QEMU_PLUGIN_CB_NO_REGS,
                                             QEMU_PLUGIN_MEM_RW, nullptr);
        }
    }
}

void ended(qemu_plugin_id_t, void*)
{
    write_waiting();
    std::fclose(out);
    std::FILE* const ran = ran_path != nullptr ? std::fopen(ran_path, "w") : nullptr;
    if (ran == nullptr) {
        return; // none asked for; where one was, the witness fails for want of it
    }
    for (const block& b : blocks_translated) {
        if (b.ran) {
            std::fprintf(ran, "code %" PRIx64 " %" PRIx64 "\n", b.tag >> 16, b.end);
        }
    }
    for (const way& w : ways) {
        if (w.to != 0) {
            std::fprintf(ran, "went %" PRIx64 " %" PRIx64 " %" PRIx64 "\n", w.from, w.end, w.to);
        }
    }
    std::fclose(ran);
}

// Reads the watch file: false, with a line on standard error, where it is not as the top says.
bool read_watch(const char* path)
{
    std::FILE* watch = std::fopen(path, "r");
    if (watch == nullptr) {
        std::fprintf(stderr, "qemu_paths: error: cannot read %s\n", path);
        return false;
    }
    char word[8];
    range r{0, 0};
    bool good = true;
    while (good && std::fscanf(watch, "%7s %" SCNx64 " %" SCNx64, word, &r.start, &r.end) == 3) {
        if (std::strcmp(word, "caller") == 0) {
            caller = r;
        } else if (std::strcmp(word, "done") == 0) {
            done = r;
        } else if (std::strcmp(word, "body") == 0 && entry_count < most_entries) {
            entries[entry_count++] = r;
        } else {
            good = false;
        }
    }
    good = good && std::feof(watch) && entry_count > 0 && caller.end > caller.start && done.end > done.start;
    std::fclose(watch);
    if (!good) {
        std::fprintf(stderr, "qemu_paths: error: %s is no watch file of a caller, paths_done and bodies\n",
                     path);
    }
    return good;
}

} // namespace

int qemu_plugin_install(qemu_plugin_id_t id, const qemu_info_t*, int argc, char** argv)
{
    const char* watch = nullptr;
    const char* out_path = nullptr;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "watch=", 6) == 0) {
            watch = argv[i] + 6;
        } else if (std::strncmp(argv[i], "out=", 4) == 0) {
            out_path = argv[i] + 4;
        } else if (std::strncmp(argv[i], "ran=", 4) == 0) {
            ran_path = argv[i] + 4;
        }
    }
    if (watch == nullptr || out_path == nullptr || argc != 2 + (ran_path != nullptr ? 1 : 0)) {
        std::fprintf(stderr,
                     "qemu_paths: error: two or three arguments, watch=<file>,out=<file>[,ran=<file>]\n");
        return 1;
    }
    if (!read_watch(watch)) {
        return 1;
    }
    out = std::fopen(out_path, "wb");
    if (out == nullptr) {
        std::fprintf(stderr, "qemu_paths: error: cannot write %s\n", out_path);
        return 1;
    }
    qemu_plugin_register_vcpu_tb_trans_cb(id, translated);
    qemu_plugin_register_atexit_cb(id, ended, nullptr);
    return 0;
}
