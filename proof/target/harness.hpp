// What kernel_code and kernel_loops share, included first: the kernel set they run (set.hpp), the
// fixtures that stand for kernels that leak, what each body they call is, and how they list their
// bodies for the scan and the witness (--list). program.hpp, included last, is the rest of both programs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include "set.hpp"

#if defined(SATWARDEN_FLOW)
#include <memcheck.h>
#endif

// The fixtures: kernels that leak their argument through time, each in its own way, which the tools
// must find at every level, else they are blind. Each is a pass of its own, named after its way, whose
// one variant is the fixture, and which runs over the argument values -256 to 255.

// An if, which both witnesses must see branch: no compiler may move the division, which may trap, ahead
// of the test. It is checked against a clamp at 0, which it does not match, so that the programs' check
// must see it give wrong results.
std::uint8_t branching_fixture(std::int16_t n)
{
    if (n == 0) {
        return 0;
    }
    return static_cast<std::uint8_t>(255 / n);
}
std::uint8_t branching_reference(std::int16_t n)
{
    return static_cast<std::uint8_t>(n < 0 ? 0 : n);
}

// A table read at an index taken from the argument, one path and no branch, at an address that the path
// witness must see move with the argument. The table holds no line that a compiler could compute
// instead of reading it. The entry is mixed with the argument, so that a loop of them is no copy from
// the table to the results, which s390x does in one instruction (mvc) whose accesses qemu does not show.
constexpr int table_entry(int i)
{
    return (i * i * 31 + i * 7 + 3) % 251;
}
struct byte_table {
    std::uint8_t at[256];
};
constexpr byte_table fixture_table = [] {
    byte_table t{};
    for (int i = 0; i < 256; ++i) {
        t.at[i] = static_cast<std::uint8_t>(table_entry(i));
    }
    return t;
}();
std::uint8_t table_fixture(std::int16_t n)
{
    return static_cast<std::uint8_t>(fixture_table.at[static_cast<std::uint8_t>(n)] ^ n);
}
std::uint8_t table_reference(std::int16_t n)
{
    return static_cast<std::uint8_t>(table_entry(static_cast<std::uint8_t>(n)) ^ n);
}

// A division by a word taken from the argument, never 0, which the scan must name on every target: a
// divide instruction, or a call of the runtime's division where the target has none.
std::uint8_t division_fixture(std::int16_t n)
{
    return static_cast<std::uint8_t>(0xfffffU / (static_cast<std::uint32_t>(n + 256) | 1U));
}
std::uint8_t division_reference(std::int16_t n)
{
    return static_cast<std::uint8_t>(0xfffffU / (static_cast<std::uint32_t>(n + 256) | 1U));
}

// A division in a function that the body calls at every argument value, never inlined into it: the scan
// must name it as of variable time (or, where it cannot follow the call, the call as one of code that
// it did not read), never as code that no call reached, else what the witness says ran is wrong.
[[gnu::noinline]] std::uint32_t called_division(std::uint32_t divisor)
{
    return 0xfffffU / divisor;
}
std::uint8_t called_fixture(std::int16_t n)
{
    return static_cast<std::uint8_t>(called_division(static_cast<std::uint32_t>(n + 256) | 1U) + 1U);
}
std::uint8_t called_reference(std::int16_t n)
{
    return static_cast<std::uint8_t>(0xfffffU / (static_cast<std::uint32_t>(n + 256) | 1U) + 1U);
}

// A call through a pointer that no compiler can see through, to a function that divides, with work after
// it so that it is no jump: the scan must follow the call where the witness saw where it went, and name
// the divide there as of variable time; where it cannot (no witness, WebAssembly's call_indirect), it
// must name the call as one of code that it did not read.
std::uint8_t indirect_step(std::int16_t n)
{
    return static_cast<std::uint8_t>(0xfffffU / (static_cast<std::uint32_t>(n + 256) | 1U));
}
std::uint8_t (*volatile indirect_target)(std::int16_t) = indirect_step;
std::uint8_t indirect_fixture(std::int16_t n)
{
    return static_cast<std::uint8_t>(indirect_target(n) + 1);
}
std::uint8_t indirect_reference(std::int16_t n)
{
    return static_cast<std::uint8_t>(0xfffffU / (static_cast<std::uint32_t>(n + 256) | 1U) + 1U);
}

// A load made or not by the argument's low bit, through a pointer that the compiler cannot see, so that
// no compiler may make it always: a branch, or on ARM a load that the condition runs or skips, which the
// scan must name in the body.
const std::uint8_t* volatile table_pointer = fixture_table.at;
std::uint8_t predicated_fixture(std::int16_t n)
{
    const std::uint8_t* table = table_pointer;
    return (n & 1) != 0 ? table[static_cast<std::uint8_t>(n)] : std::uint8_t{0};
}
std::uint8_t predicated_reference(std::int16_t n)
{
    return (n & 1) != 0 ? static_cast<std::uint8_t>(table_entry(static_cast<std::uint8_t>(n)))
                        : std::uint8_t{0};
}

// A branch at one argument value alone, 300, which no tuple of its pass (-256 to 255) reaches: the path
// witness sees it go one way, and the data-flow witness must see that the argument decides it. The call
// of a function that the compiler cannot see through keeps it a branch.
[[gnu::noinline]] std::uint8_t rare_value(std::int16_t n)
{
    asm volatile("");
    return static_cast<std::uint8_t>(n);
}
std::uint8_t tainted_fixture(std::int16_t n)
{
    if (n == 300) {
        return rare_value(n);
    }
    return static_cast<std::uint8_t>(n);
}
std::uint8_t tainted_reference(std::int16_t n)
{
    return static_cast<std::uint8_t>(n);
}

// The functions that the fixtures call, which the listing names as helpers (list_helpers): what a fixture
// runs is none of a set's kernels' doing (the data-flow witness carries a set's findings without them).
constexpr std::uint8_t (*fixture_helpers[])(std::int16_t) = {indirect_step, rare_value};

// A prefetch at an address taken from the argument, which no witness sees and the scan must name, where
// the target has a prefetch instruction that its compiler emits: x86 with SSE, ARM from ARMv5TE,
// AArch64, s390x, POWER, and MIPS by g++. Elsewhere (i686 without SSE, RISC-V without Zicbop,
// WebAssembly, MIPS by clang++) the compiler drops the prefetch, and the fixture is left out.
#if defined(__SSE__) || defined(__aarch64__) || defined(__arm__) && __ARM_ARCH >= 5 || defined(__s390x__) || \
    defined(__powerpc64__) || defined(__mips__) && !defined(__clang__)
std::uint8_t prefetch_fixture(std::int16_t n)
{
    __builtin_prefetch(&fixture_table.at[static_cast<std::uint8_t>(n)]);
    return static_cast<std::uint8_t>(n);
}
std::uint8_t prefetch_reference(std::int16_t n)
{
    return static_cast<std::uint8_t>(n);
}
namespace satwarden_set {
inline constexpr pass<decltype(&prefetch_reference)> pass_prefetch =
    pass_of("prefetch", &prefetch_reference, "prefetch_reference", -256, 256);
} // namespace satwarden_set
#define SATWARDEN_PREFETCH_FIXTURE(statement) statement(prefetch, fixture, prefetch_fixture)
#else
#define SATWARDEN_PREFETCH_FIXTURE(statement)
#endif

namespace satwarden_set {
inline constexpr pass<decltype(&branching_reference)> pass_branching =
    pass_of("branching", &branching_reference, "branching_reference", -256, 256);
inline constexpr pass<decltype(&table_reference)> pass_table =
    pass_of("table", &table_reference, "table_reference", -256, 256);
inline constexpr pass<decltype(&division_reference)> pass_division =
    pass_of("division", &division_reference, "division_reference", -256, 256);
inline constexpr pass<decltype(&called_reference)> pass_called =
    pass_of("called", &called_reference, "called_reference", -256, 256);
inline constexpr pass<decltype(&indirect_reference)> pass_indirect =
    pass_of("indirect", &indirect_reference, "indirect_reference", -256, 256);
inline constexpr pass<decltype(&predicated_reference)> pass_predicated =
    pass_of("predicated", &predicated_reference, "predicated_reference", -256, 256);
inline constexpr pass<decltype(&tainted_reference)> pass_tainted =
    pass_of("tainted", &tainted_reference, "tainted_reference", -256, 256);
} // namespace satwarden_set

// The fixtures as the set lists its variants, for the programs' bodies.
#define SATWARDEN_FIXTURES(statement)                                                                        \
    statement(branching, fixture, branching_fixture) statement(table, fixture, table_fixture)                \
        statement(division, fixture, division_fixture) statement(called, fixture, called_fixture)            \
            statement(indirect, fixture, indirect_fixture)                                                   \
                statement(predicated, fixture, predicated_fixture)                                           \
                    statement(tainted, fixture, tainted_fixture) SATWARDEN_PREFETCH_FIXTURE(statement)

namespace {

// The argument and result types of a kernel (void past its last argument), and how many it takes.
template <auto k, std::size_t i> using argument_of = satwarden_set::argument_at<decltype(k), i>;
template <auto k> using result_of = typename satwarden_set::kernel_type<decltype(k)>::result;
template <auto k> constexpr std::size_t arity_of = satwarden_set::kernel_type<decltype(k)>::arity;
template <class K> using arguments_of = std::make_index_sequence<satwarden_set::kernel_type<K>::arity>;
// What the programs keep of a kernel's result: a void one's stands in as a byte that no call writes.
template <class K>
using kept_result = std::conditional_t<std::is_void_v<typename satwarden_set::kernel_type<K>::result>,
                                       unsigned char, typename satwarden_set::kernel_type<K>::result>;
// Whether a kernel takes an array; an array argument's element type.
template <class K, std::size_t... i> constexpr bool takes_array(std::index_sequence<i...>)
{
    return (satwarden_set::argument_kind<satwarden_set::argument_at<K, i>>::array || ...);
}
template <class K> constexpr bool has_arrays = takes_array<K>(arguments_of<K>{});
template <class A> using element_of = typename satwarden_set::argument_kind<A>::element;

// Memory marked undefined for memcheck (the data-flow witness), and defined again; nothing in a build
// that no such witness runs.
[[gnu::always_inline]] inline void mark_undefined([[maybe_unused]] const void* at,
                                                  [[maybe_unused]] std::size_t size)
{
#if defined(SATWARDEN_FLOW)
    VALGRIND_MAKE_MEM_UNDEFINED(at, size);
#endif
}
[[gnu::always_inline]] inline void mark_defined([[maybe_unused]] const void* at,
                                                [[maybe_unused]] std::size_t size)
{
#if defined(SATWARDEN_FLOW)
    VALGRIND_MAKE_MEM_DEFINED(at, size);
#endif
}

// Where each call's arrays lie, the i-th argument's: the same for every call, so that the witnesses
// compare paths and addresses from one call to the next; the reference's apart, so that both results
// are compared.
template <class T, std::size_t i, bool reference> T array_at[satwarden_set::most_elements];

// An argument of a kernel's call at a tuple: an integer's value, as a 64-bit word holds it, or its array.
template <class A, std::size_t i, bool reference>
[[gnu::always_inline]] inline A argument_from(const satwarden_set::tuple& t)
{
    if constexpr (satwarden_set::argument_kind<A>::array) {
        return array_at<element_of<A>, i, reference>;
    } else {
        return static_cast<A>(t[i]);
    }
}
template <bool reference, class K, std::size_t... i>
[[gnu::always_inline]] inline auto call_at(K k, const satwarden_set::tuple& t, std::index_sequence<i...>)
{
    return k(argument_from<satwarden_set::argument_at<K, i>, i, reference>(t)...);
}
// A kernel called at a tuple, its arrays filled before (fill_arrays): the reference's own arrays, or the
// body's.
template <bool reference = false, class K>
[[gnu::always_inline]] inline auto call_at(K k, const satwarden_set::tuple& t)
{
    return call_at<reference>(k, t, arguments_of<K>{});
}

// An array filled as a tuple's word for it says, at where it lies.
template <class T> void fill_array(const satwarden_set::choice& c, std::size_t i, std::uint64_t word, T* at)
{
    for (std::size_t j = 0; j < c.of[i].length; ++j) {
        at[j] = static_cast<T>(satwarden_set::filling_element(c, i, word, j));
    }
}
template <class K, bool reference, std::size_t... i>
void fill_each(const satwarden_set::choice& c, const satwarden_set::tuple& t, std::index_sequence<i...>)
{
    using satwarden_set::argument_at;
    (
        [&] {
            if constexpr (satwarden_set::argument_kind<argument_at<K, i>>::array) {
                fill_array(c, i, t[i], array_at<element_of<argument_at<K, i>>, i, reference>);
            }
        }(),
        ...);
}
// Fills a kernel's arrays for its call at a tuple (a call of its own, so that the caller, which inlines
// every body's calls, stays small).
template <class K, bool reference = false>
[[gnu::noinline]] void fill_arrays(const satwarden_set::choice& c, const satwarden_set::tuple& t)
{
    fill_each<K, reference>(c, t, arguments_of<K>{});
}

// A body that a program calls: the function that each call enters (a kernel, or the loop it is inlined
// into), with the kernel's name and label and its pass. The function is read from where the compiler
// cannot see what it holds, so that no body may be dropped, inlined or merged, and each call runs the
// very body that the scan reads; how it is called is the program's own.
template <class Function, class Kernel> struct body {
    const char* kernel; // <pass>_<label>
    const char* label;
    const satwarden_set::pass<Kernel>& pass;
    Function volatile function;
};

// Each body of a program is body_<pass>_<label>, a fixture's body_<way>_fixture: these expand the set
// into one statement per body, the fixtures last.
#define SATWARDEN_EACH_BODY(statement)                                                                       \
    SATWARDEN_KERNEL_SET(SATWARDEN_NONE, statement)                                                          \
    SATWARDEN_FIXTURES(statement)

// Where a function lies, as the program's own pointer to it holds it: the tools find each body by this
// address in the symbol table, never by a name (a WebAssembly pointer is an index into its table).
template <class F> unsigned long long address_of(F* function)
{
    return reinterpret_cast<std::uintptr_t>(function);
}

// A value as its type prints it, after a text.
inline void print_value(std::uint64_t bits, bool is_signed, const char* before)
{
    if (is_signed) {
        std::printf("%s%lld", before, static_cast<long long>(bits));
    } else {
        std::printf("%s%llu", before, static_cast<unsigned long long>(bits));
    }
}

// Names the fixtures' helpers for the tools: "<program>: helper <address>" each.
inline void list_helpers(const char* program)
{
    std::printf("%s: helper 0x%llx\n", program, address_of(&called_division));
    for (const auto helper : fixture_helpers) {
        std::printf("%s: helper 0x%llx\n", program, address_of(helper));
    }
}

// Whether two tuples have the same public values; a run of tuples of the same, as the listing prints it;
// the runs of a pass's tuples.
inline bool same_publics(const satwarden_set::choice& c, const satwarden_set::tuple& a,
                         const satwarden_set::tuple& b)
{
    for (std::size_t i = 0; i < c.arity; ++i) {
        if (c.of[i].is_public && a[i] != b[i]) {
            return false;
        }
    }
    return true;
}
inline void print_run(const satwarden_set::choice& c, const satwarden_set::tuple& t, std::uint64_t length,
                      const char* before)
{
    for (std::size_t i = 0; i < c.arity; ++i) {
        if (c.of[i].is_public) {
            print_value(t[i], c.of[i].is_signed, before);
            before = "/";
        }
    }
    std::printf("*%llu", static_cast<unsigned long long>(length));
}
inline void print_publics(const satwarden_set::choice& c)
{
    satwarden_set::tuple t{};
    satwarden_set::tuple run{};
    std::uint64_t length = 0;
    const char* before = " publics ";
    for (std::uint64_t k = 0; k < c.count; ++k) {
        satwarden_set::next_tuple(c, k, t);
        if (length > 0 && !same_publics(c, t, run)) {
            print_run(c, run, length, before);
            before = ",";
            length = 0;
        }
        if (length == 0) {
            std::memcpy(run, t, sizeof t);
        }
        ++length;
    }
    print_run(c, run, length, before);
}

// Tells the tools that the calls of --paths run this body at every tuple its pass tries, in order:
// "<program>: body <address> <first> <last> <kernel> <code>[ tuples <ranges>[ publics <runs>]]", where
// the code is body (the kernel out of line) or inlined (in a loop). A pass of one argument that tries
// every value of its range names them from first to last; any other names its tuples by their
// numbers, 0 to last, with each argument's range, <first>..<last>, a comma apart, "public:" before a
// public one's; an array's its elements' range and its length, <first>..<last>*<length>, or one
// written alone out*<length>. Where some are public, the public values of each tuple in turn follow,
// as runs of tuples with the same: "<values>*<how many>", the values a slash apart, the runs a comma
// apart (of an array, the number of its filling).
template <class B> void list_body(const char* program, const char* code, const B& b)
{
    const satwarden_set::choice& c = b.pass.tuples;
    if (c.every && c.arity == 1 && c.of[0].length == 0) {
        std::printf("%s: body 0x%llx", program, address_of(b.function));
        print_value(c.of[0].first, c.of[0].is_signed, " ");
        print_value(c.of[0].first + c.of[0].span, c.of[0].is_signed, " ");
        std::printf(" %s %s\n", b.kernel, code);
        return;
    }
    std::printf("%s: body 0x%llx 0 %llu %s %s tuples ", program, address_of(b.function),
                static_cast<unsigned long long>(c.count - 1), b.kernel, code);
    bool publics = false;
    for (std::size_t i = 0; i < c.arity; ++i) {
        std::printf("%s%s", i == 0 ? "" : ",", c.of[i].is_public ? "public:" : "");
        if (c.of[i].length != 0 && !c.of[i].filled) {
            std::printf("out");
        } else {
            print_value(c.of[i].first, c.of[i].is_signed, "");
            print_value(c.of[i].first + c.of[i].span, c.of[i].is_signed, "..");
        }
        if (c.of[i].length != 0) {
            std::printf("*%llu", static_cast<unsigned long long>(c.of[i].length));
        }
        publics = publics || c.of[i].is_public;
    }
    if (publics) {
        print_publics(c);
    }
    std::printf("\n");
}

// Where the path witness stops watching.
[[gnu::noinline]] void paths_done()
{
    asm volatile("");
}

// Ends the watched calls: paths_done is called, never jumped to, for qemu may translate a jump to it
// (a tail call) into one block with the caller's last, where it is not seen (clang++ -Os on s390x).
// The empty asm after the call keeps it a call; calls_done itself is inlined at every level, so that
// it is the caller that calls paths_done.
[[gnu::always_inline]] inline void calls_done()
{
    paths_done();
    asm volatile("");
}

} // namespace
