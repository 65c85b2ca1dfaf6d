// What kernel_code and kernel_loops share, included first: the kernel set they run (set.hpp), the
// fixtures that stand for kernels that leak, what each body they call is, and how they list their
// bodies for the scan and the witness (--list). program.hpp, included last, is the rest of both programs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include "fixtures.hpp"
#include "set.hpp"

#if defined(SATWARDEN_FLOW)
#include <memcheck.h>
#endif

// Each fixture's reference: a clamp at 0 for the branching fixture, which it does not match, so that the
// programs' check must see it give wrong results; for every other fixture what it gives.
std::uint8_t branching_reference(std::int16_t n)
{
    return static_cast<std::uint8_t>(n < 0 ? 0 : n);
}
std::uint8_t table_reference(std::int16_t n)
{
    return static_cast<std::uint8_t>(table_entry(static_cast<std::uint8_t>(n)) ^ n);
}
std::uint8_t division_reference(std::int16_t n)
{
    return static_cast<std::uint8_t>(0xfffffU / (static_cast<std::uint32_t>(n + 256) | 1U));
}
std::uint8_t called_reference(std::int16_t n)
{
    return static_cast<std::uint8_t>(0xfffffU / (static_cast<std::uint32_t>(n + 256) | 1U) + 1U);
}
std::uint8_t indirect_reference(std::int16_t n)
{
    return static_cast<std::uint8_t>(0xfffffU / (static_cast<std::uint32_t>(n + 256) | 1U) + 1U);
}
std::uint8_t predicated_reference(std::int16_t n)
{
    return (n & 1) != 0 ? static_cast<std::uint8_t>(table_entry(static_cast<std::uint8_t>(n)))
                        : std::uint8_t{0};
}
std::uint8_t tainted_reference(std::int16_t n)
{
    return static_cast<std::uint8_t>(n);
}
std::uint8_t prefetch_reference(std::int16_t n)
{
    return static_cast<std::uint8_t>(n);
}

// The functions that the fixtures call, which the listing names as helpers (list_helpers): what a fixture
// runs is none of a set's kernels' doing (the data-flow witness carries a set's findings without them).
constexpr std::uint8_t (*fixture_helpers[])(std::int16_t) = {indirect_step, rare_value};

// Each fixture's pass, named after its way; the fixtures as the set lists its variants, for the programs'
// bodies.
#define SATWARDEN_FIXTURE_PASS(x, way)                                                                       \
    inline constexpr pass<decltype(&way##_reference)> pass_##way =                                           \
        pass_of(#way, &way##_reference, #way "_reference", -256, 256);
namespace satwarden_set {
SATWARDEN_FIXTURE_WAYS(SATWARDEN_FIXTURE_PASS, ~)
} // namespace satwarden_set
#define SATWARDEN_FIXTURE_BODY(statement, way) statement(way, fixture, way##_fixture)
#define SATWARDEN_FIXTURES(statement) SATWARDEN_FIXTURE_WAYS(SATWARDEN_FIXTURE_BODY, statement)

namespace {

// The argument values of a kernel's call, as an index sequence over its arguments.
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
