#include "kernel_set.hpp"

#include <cstring>
#ifdef __linux__
#include <sys/syscall.h>
#include <unistd.h>
#endif

std::uint8_t hidden_ref(std::uint8_t n)
{
    return n;
}

namespace {
// Each byte is its index, so that a byte read at n is n.
struct bytes {
    std::uint8_t at[272];
};
constexpr bytes table = [] {
    bytes t{};
    for (int i = 0; i < 272; ++i) {
        t.at[i] = static_cast<std::uint8_t>(i);
    }
    return t;
}();
bytes copied;
volatile std::uint8_t one = 1;
volatile std::uint8_t seven = 7;
volatile std::size_t sixteen = 16;

// n + 1, by a divide that the compiler cannot make a multiply: the divisor is read at run time.
std::uint8_t divided(std::uint8_t n)
{
    return static_cast<std::uint8_t>((n * 7 + 7) / seven);
}
std::uint8_t (*volatile through)(std::uint8_t) = divided;

// The divide again, in a function that a kernel calls by name.
[[gnu::noinline]] std::uint8_t divided_by_name(std::uint8_t n)
{
    return static_cast<std::uint8_t>((n * 7 + 7) / seven);
}

// n, unless the check fails, which it never does: then the divide, in code that no call runs.
volatile bool failing = false;
[[gnu::noinline]] std::uint8_t checked(std::uint8_t n)
{
    if (failing) {
        return static_cast<std::uint8_t>((n * 7 + 7) / seven);
    }
    return n;
}
} // namespace

// A prefetch of the table's byte at n: it brings n's line into the cache.
std::uint8_t hidden_prefetch(std::uint8_t n)
{
    __builtin_prefetch(&table.at[n]);
    return n;
}

// The divide, behind a pointer: the scan reads it where the witness saw where the call went.
std::uint8_t hidden_pointer(std::uint8_t n)
{
    return static_cast<std::uint8_t>(through(n) - 1);
}

// A multiply by one that n's low bit runs or skips: on ARM a predicated multiply, elsewhere a branch or
// a select.
std::uint8_t hidden_predicated(std::uint8_t n)
{
    std::uint8_t by = one;
    return (n & 1) != 0 ? static_cast<std::uint8_t>(n * by) : n;
}

// A system call whose number of steps the kernel does not decide, made at every call.
std::uint8_t hidden_syscall(std::uint8_t n)
{
#ifdef __linux__
    return static_cast<std::uint8_t>(n + (syscall(SYS_getppid) & 0));
#else
    return n;
#endif
}

// Sixteen bytes of the table from n on, copied: on s390x one mvc, whose accesses no witness sees.
std::uint8_t hidden_copy(std::uint8_t n)
{
    std::memcpy(copied.at, &table.at[n], 16);
    return copied.at[0];
}

// Sixteen bytes from the table's start, by the C library's memcpy, called for a length that the compiler
// cannot see: in a static program a call through the PLT's stub to what the library chose at start (an
// ifunc's choice, on x86-64 and aarch64). The scan reads every function that its resolver may choose,
// and the witness watches each that qemu's CPUs choose.
std::uint8_t hidden_library(std::uint8_t n)
{
    std::memcpy(copied.at, table.at, sixteen);
    return static_cast<std::uint8_t>(copied.at[0] + n);
}

// The divide in a function that it calls, at every call.
std::uint8_t hidden_called(std::uint8_t n)
{
    return static_cast<std::uint8_t>(divided_by_name(n) - 1);
}

// A call of a function whose divide runs only where a check fails: none of its calls runs it.
std::uint8_t hidden_unreached(std::uint8_t n)
{
    return checked(n);
}

// n, by one of two bodies that start-up chooses for the CPU, as a library's multiversioned function is
// (an ifunc, on x86's and AArch64's ELF targets): with AVX2 one that runs straight through, without it
// one that branches on n's top bit. A pointer to it is its choice for the CPU that the program starts on;
// qemu's own CPU has AVX2, and the witness, which watches the program again under CPUs without it, sees
// the branch.
namespace {
[[gnu::noinline]] std::uint8_t kept(std::uint8_t n)
{
    return static_cast<std::uint8_t>(n ^ one ^ one);
}
std::uint8_t straight(std::uint8_t n)
{
    return n;
}
std::uint8_t branching(std::uint8_t n)
{
    if ((n & 128) != 0) {
        return kept(n);
    }
    return n;
}
} // namespace
#if defined(__ELF__) && (defined(__x86_64__) || defined(__i386__))
extern "C" std::uint8_t (*hidden_ifunc_choice())(std::uint8_t)
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? straight : branching;
}
std::uint8_t hidden_ifunc(std::uint8_t n) __attribute__((ifunc("hidden_ifunc_choice")));
#elif defined(__ELF__) && defined(__aarch64__)
// AArch64's start-up hands a resolver the CPU's hardware capabilities: with SVE (qemu's own CPU has it),
// the one that runs straight through.
extern "C" std::uint8_t (*hidden_ifunc_choice(std::uint64_t hwcap))(std::uint8_t)
{
    return (hwcap & (std::uint64_t{1} << 22)) != 0 ? straight : branching; // HWCAP_SVE
}
std::uint8_t hidden_ifunc(std::uint8_t n) __attribute__((ifunc("hidden_ifunc_choice")));
#else
std::uint8_t hidden_ifunc(std::uint8_t n)
{
    return straight(n);
}
#endif

// n, but for a branch at 0xdeadbeef alone, one value of 2^32, which no tuple of the pass's choice
// reaches: the path witness sees one path, and the data-flow witness that n decides the branch.
namespace {
[[gnu::noinline]] std::uint32_t kept32(std::uint32_t n)
{
    return n ^ one ^ one;
}
} // namespace
std::uint32_t rare_ref(std::uint32_t n)
{
    return n;
}
std::uint32_t hidden_rare(std::uint32_t n)
{
    if (n == 0xdeadbeef) {
        return kept32(n);
    }
    return n;
}
