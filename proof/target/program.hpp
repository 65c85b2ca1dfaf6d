// The rest of kernel_code and kernel_loops, one program in two shapes, included last: each defines
// before it, in an unnamed namespace,
//   program              its name, which begins each line it prints
//   code                 what a body is, as a set's findings.txt names it: body, or inlined
//   body_<kernel>        each body it calls (harness.hpp's body, SATWARDEN_EACH_BODY), the fixtures last
//   results_per_call<K>() how many results a call of a body of kernel type K gives
//   most_results<K>      the most that it may give, a constant: the room for them
//   call_one(b, t, out)  calls body b at the tuple of argument values t (each as a 64-bit word holds
//                        it), inlined into the caller at every level, and writes the results to out
//   fill_call<K>(c, t)   fills what a call of kernel type K at the tuple t reads from memory: its
//                        arrays, and kernel_loops' rows (a call of its own, before the call)
//   mark_rows<K>(c)      marks undefined, for memcheck, the rows that a call reads its secret integer
//                        arguments from, where it reads them from memory (kernel_loops)
//   written<K, i>(c, n)  where the n-th of a call's results has the array of its i-th argument
#pragma once

#if !defined(__wasi__)
#include <csignal>
#endif
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace {

template <class K> kept_result<K> results[most_results<K>];

// What the check runs now: the body's pass and label, and the tuple it is called at, for the line that
// a trap or a stop prints (stopped).
struct running {
    const char* pass;
    const char* label;
    const satwarden_set::choice* tuples;
    const std::uint64_t* t;
};
running now{};

// An array as the lines print it: its elements as runs of the same, "{0*31, 255}"; one written alone
// as "out".
void print_array(const satwarden_set::choice& c, std::size_t i, std::uint64_t word, const char* before)
{
    const satwarden_set::values& v = c.of[i];
    const std::uint64_t mask = v.bits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << v.bits) - 1;
    const std::uint64_t sign = std::uint64_t{1} << (v.bits - 1);
    std::printf("%s%s", before, v.filled ? "{" : "out");
    for (std::size_t j = 0; j < v.length && v.filled;) {
        // the element as its type holds it, then as a 64-bit word of its sign
        const std::uint64_t e = satwarden_set::filling_element(c, i, word, j) & mask;
        std::size_t n = 1;
        while (j + n < v.length && (satwarden_set::filling_element(c, i, word, j + n) & mask) == e) {
            ++n;
        }
        print_value(v.is_signed && (e & sign) != 0 ? e | ~mask : e, v.is_signed, j == 0 ? "" : ", ");
        if (n > 1) {
            std::printf("*%llu", static_cast<unsigned long long>(n));
        }
        j += n;
    }
    std::printf("%s", v.filled ? "}" : "");
}

// A tuple as the lines print it: "[1234, 3456]", "[{0*32}, {0*31, 1}, 32]".
void print_tuple(const satwarden_set::choice& c, const std::uint64_t* t)
{
    std::printf("[");
    for (std::size_t i = 0; i < c.arity; ++i) {
        if (c.of[i].length != 0) {
            print_array(c, i, t[i], i == 0 ? "" : ", ");
        } else {
            print_value(t[i], c.of[i].is_signed, i == 0 ? "" : ", ");
        }
    }
    std::printf("]");
}

#if !defined(__wasi__)
// Where a trap (a division by zero, a fault) or a stop (the verdict's, at its time-out) ends the check:
// one line naming the body, the tuple it ran at and the signal, then the signal's own end, so that the
// status says it too. (WebAssembly has no signals: there the runtime names the trap.)
extern "C" void stopped(int sig)
{
    const char* name = sig == SIGFPE    ? "SIGFPE"
                       : sig == SIGSEGV ? "SIGSEGV"
                       : sig == SIGILL  ? "SIGILL"
                                        : "SIGTERM";
    if (now.pass != nullptr) {
        std::printf("%s: error: %s %s: ", program, now.pass, now.label);
        print_tuple(*now.tuples, now.t);
        std::printf(" stopped by %s\n", name);
    } else {
        std::printf("%s: error: stopped by %s\n", program, name);
    }
    std::fflush(stdout);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}
#endif

// The check's output unbuffered, so that what it said before a trap or a stop is not lost, and the
// signals that end it caught.
void watch_for_stops()
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
#if !defined(__wasi__)
    for (const int sig : {SIGFPE, SIGSEGV, SIGILL, SIGTERM}) {
        std::signal(sig, stopped);
    }
#endif
}

// What the check tried of a pass, as its line says it: "65536 chosen tuples", "65536 argument values".
void print_tried(const satwarden_set::choice& c)
{
    std::printf("%llu %s%s", static_cast<unsigned long long>(c.count), c.every ? "" : "chosen ",
                c.arity == 1 ? "argument values" : "tuples");
}

// Where a call's results first differ from its reference's: in its result (argument is none), or in
// an element of an array it writes, with both values.
struct difference {
    bool found;
    std::size_t argument;
    std::size_t element;
    std::uint64_t reference;
    std::uint64_t got;
    bool is_signed;
};
constexpr std::size_t none = ~std::size_t{0};

// The first element where the array of a call's i-th argument differs from its reference's, if it is
// one the kernel may write.
template <class K, std::size_t i>
void compare_array(const satwarden_set::choice& c, std::size_t call, difference& d)
{
    using A = satwarden_set::argument_at<K, i>;
    if constexpr (satwarden_set::argument_kind<A>::writable) {
        using T = element_of<A>;
        const T* got = written<K, i>(c, call);
        for (std::size_t j = 0; j < c.of[i].length && !d.found; ++j) {
            if (got[j] != array_at<T, i, true>[j]) {
                d = {true,
                     i,
                     j,
                     static_cast<std::uint64_t>(array_at<T, i, true>[j]),
                     static_cast<std::uint64_t>(got[j]),
                     std::is_signed_v<T>};
            }
        }
    }
}
template <class K, std::size_t... i>
void compare_arrays(const satwarden_set::choice& c, std::size_t call, difference& d,
                    std::index_sequence<i...>)
{
    (compare_array<K, i>(c, call, d), ...);
}

// Whether a body gives its reference's results at every tuple of argument values that the choice holds:
// its result, and every array it may write. Where it does not, one line, as the checker's report names
// a disagreement: the pass's name and the variant's label, the first tuple at which it differs, where
// (an array's element: the argument's place and the element's, "1[3]"), with its reference's value and
// then the body's, and at how many of the tuples it differs: "kernel_code: error: add12 wrong_once:
// [1234, 3456] 4095!=4094, wrong at 1 of 16777216 tuples".
template <class B> bool check_every_tuple(const B& b, const satwarden_set::choice& c)
{
    using K = decltype(b.pass.reference);
    using result = kept_result<K>;
    std::uint64_t wrong = 0;
    satwarden_set::tuple t{};
    satwarden_set::tuple first{};
    difference first_difference{};
    std::printf("%s: checking %s %s\n", program, b.pass.name, b.label);
    now = {b.pass.name, b.label, &c, t};
    for (std::uint64_t k = 0; k < c.count; ++k) {
        satwarden_set::next_tuple(c, k, t);
        result ref{};
        if constexpr (has_arrays<K>) {
            fill_arrays<K, true>(c, t);
        }
        fill_call<K>(c, t);
        if constexpr (std::is_void_v<typename satwarden_set::kernel_type<K>::result>) {
            call_at<true>(b.pass.reference, t);
        } else {
            ref = call_at<true>(b.pass.reference, t);
        }
        call_one(b, t, results<K>);
        difference d{};
        for (std::size_t n = 0; n < results_per_call<K>() && !d.found; ++n) {
            if (results<K>[n] != ref) {
                d = {true,
                     none,
                     0,
                     static_cast<std::uint64_t>(ref),
                     static_cast<std::uint64_t>(results<K>[n]),
                     std::is_signed_v<result>};
            }
            if constexpr (has_arrays<K>) {
                compare_arrays<K>(c, n, d, arguments_of<K>{});
            }
        }
        if (d.found) {
            if (wrong == 0) {
                std::memcpy(first, t, sizeof t);
                first_difference = d;
            }
            ++wrong;
        }
    }
    now = {};
    if (wrong != 0) {
        const difference& d = first_difference;
        std::printf("%s: error: %s %s: ", program, b.pass.name, b.label);
        print_tuple(c, first);
        if (d.argument != none) {
            std::printf(" %llu[%llu]", static_cast<unsigned long long>(d.argument),
                        static_cast<unsigned long long>(d.element));
        }
        print_value(d.reference, d.is_signed, " ");
        print_value(d.got, d.is_signed, "!=");
        std::printf(", wrong at %llu of ", static_cast<unsigned long long>(wrong));
        print_tried(c);
        std::printf("\n");
    }
    return wrong == 0;
}

// The tuples a body is checked at: its pass's, or where every tuple is asked for (of every pass, or of
// the one named), every one wherever the pass has at most native_bound of them.
struct every_tuple {
    bool asked;
    const char* pass; // null: every pass
};
const satwarden_set::choice& checked_tuples(const satwarden_set::choice& tried, const char* pass,
                                            every_tuple every)
{
    static satwarden_set::choice all;
    all = satwarden_set::every_of(tried);
    const bool asked = every.asked && (every.pass == nullptr || std::strcmp(every.pass, pass) == 0);
    return asked && all.count != 0 ? all : tried;
}

// Says which tuples a pass of the set was checked at, where that is not every one of its range.
template <class P> bool tell(const P& pass, every_tuple every)
{
    const satwarden_set::choice& c = checked_tuples(pass.tuples, pass.name, every);
    if (c.every && !pass.tuples.every) {
        std::printf("%s: pass %s: every one of its %llu tuples\n", program, pass.name,
                    static_cast<unsigned long long>(c.count));
    } else if (!c.every) {
        std::printf("%s: pass %s: %llu chosen tuples of its ", program, pass.name,
                    static_cast<unsigned long long>(c.count));
        for (std::size_t i = 0; i < c.arity; ++i) {
            const std::uint64_t span = c.of[i].span;
            std::printf(i == 0 ? "" : " x ");
            if (c.of[i].length != 0 && !c.of[i].filled) {
                std::printf("1");
                continue;
            }
            if (span == ~std::uint64_t{0}) {
                std::printf("18446744073709551616");
            } else {
                std::printf("%llu", static_cast<unsigned long long>(span + 1));
            }
            if (c.of[i].length != 0) {
                std::printf("^%llu", static_cast<unsigned long long>(c.of[i].length)); // an array's contents
            }
        }
        std::printf(" (its edge tuples, then drawn ones)\n");
    }
    return c.every;
}

// Whether every body gives its reference's results at every tuple its pass tries (every, with
// --every-tuple, where the pass has at most native_bound); the fixtures too, last, if asked (the
// branching one must not).
bool check_every_body(bool with_fixture, every_tuple every)
{
    bool same = true;
    bool all = true;
#define SATWARDEN_TELL(p, ...) all = tell(satwarden_set::pass_##p, every) && all;
    SATWARDEN_KERNEL_SET(SATWARDEN_TELL, SATWARDEN_NONE)
#define SATWARDEN_CHECK(p, label, fn)                                                                        \
    same =                                                                                                   \
        check_every_tuple(body_##p##_##label, checked_tuples(body_##p##_##label.pass.tuples, #p, every)) &&  \
        same;
    SATWARDEN_KERNEL_SET(SATWARDEN_NONE, SATWARDEN_CHECK)
    if (same) {
        std::printf("%s: every body gives its reference's results at every %s\n", program,
                    all ? "argument value" : "tuple its pass tries");
    }
    if (with_fixture) {
        SATWARDEN_FIXTURES(SATWARDEN_CHECK)
    }
    return same;
}

// Whether the calls are --flow's, which memcheck (the data-flow witness, flow_witness.py) runs: before
// each call a copy of its tuple's words is marked undefined (but for a public argument's), so that
// memcheck reports each branch and address that they decide, and after it the results defined, so that
// nothing after the call reports them; each body's calls follow a client message with its place in the
// listing, and the last body's one with their number. Without memcheck's requests (a build that no such
// witness runs) --flow fails.
volatile bool tainting = false;
[[gnu::noinline]] void flow_marker([[maybe_unused]] unsigned n)
{
#if defined(SATWARDEN_FLOW)
    VALGRIND_PRINTF("satwarden flow %u\n", n);
#endif
}

// How many of a pass's tuples --flow calls each body at, spread evenly over them from the first: one
// call decides for every tuple whether its path depends on the arguments (memcheck sees each branch and
// address that they decide on it, and where none does, every tuple runs that path), and more name more
// of the branches of a body that does.
constexpr std::uint64_t flow_calls = 256;

// The k-th tuple of a pass, the one after the last where step is 1: a call of its own, so that the
// caller, which inlines every body's calls, stays small.
[[gnu::noinline]] void tuple_in_turn(const satwarden_set::choice& c, std::uint64_t k, std::uint64_t step,
                                     satwarden_set::tuple& t)
{
    if (step == 1) {
        satwarden_set::next_tuple(c, k, t);
    } else {
        satwarden_set::tuple_at(c, k, t);
    }
}

// A secret array's elements, of the n-th call of a body, marked undefined after they are filled; each
// written array's marked defined after the call: in the caller itself at every level (kernel_loops'
// mark_row says why).
template <class K, std::size_t i>
[[gnu::always_inline]] inline void mark_array(const satwarden_set::choice& c, std::size_t n, bool before)
{
    using A = satwarden_set::argument_at<K, i>;
    if constexpr (satwarden_set::argument_kind<A>::array) {
        const std::size_t size = c.of[i].length * sizeof(element_of<A>);
        if (before && c.of[i].filled && !c.of[i].is_public) {
            mark_undefined(written<K, i>(c, n), size);
        } else if (!before && satwarden_set::argument_kind<A>::writable) {
            mark_defined(written<K, i>(c, n), size);
        }
    }
}
template <class K, std::size_t... i>
[[gnu::always_inline]] inline void mark_arrays(const satwarden_set::choice& c, bool before,
                                               std::index_sequence<i...>)
{
    for (std::size_t n = 0; n < results_per_call<K>(); ++n) {
        (mark_array<K, i>(c, n, before), ...);
    }
}

// Calls a body at every tuple its pass tries (with --flow, at flow_calls of them), from the caller, into
// which it is inlined.
template <class B> [[gnu::always_inline]] inline void call_at_every_tuple(const B& b)
{
    using K = decltype(b.pass.reference);
    satwarden_set::tuple t{};
    const std::uint64_t count = b.pass.tuples.count;
    const std::uint64_t step = tainting && count > flow_calls ? count / flow_calls : 1;
    for (std::uint64_t k = 0; k < count; k += step) {
        tuple_in_turn(b.pass.tuples, k, step, t);
        fill_call<K>(b.pass.tuples, t);
        if (tainting) {
            // a copy, so that the next tuple is made from words that stay defined; a public argument's
            // word stays defined, and so do a public array's elements
            satwarden_set::tuple secret;
            std::memcpy(secret, t, sizeof t);
            for (std::size_t i = 0; i < b.pass.tuples.arity; ++i) {
                if (!b.pass.tuples.of[i].is_public) {
                    mark_undefined(&secret[i], sizeof secret[i]);
                }
            }
            if constexpr (has_arrays<K>) {
                mark_arrays<K>(b.pass.tuples, true, arguments_of<K>{});
            }
            mark_rows<K>(b.pass.tuples);
            call_one(b, secret, results<K>);
            mark_defined(results<K>, sizeof results<K>);
            if constexpr (has_arrays<K>) {
                mark_arrays<K>(b.pass.tuples, false, arguments_of<K>{});
            }
        } else {
            call_one(b, t, results<K>);
        }
    }
}

// Calls each body once, at the first tuple its pass tries, before the witness watches it: what a body
// does at its first call alone (a static's initialisation, a first touch of its data) is no path of its
// argument's. The witness watches nothing before call_every_value runs.
template <class B> void call_first(const B& b)
{
    using K = decltype(b.pass.reference);
    satwarden_set::tuple t{};
    satwarden_set::next_tuple(b.pass.tuples, 0, t);
    fill_call<K>(b.pass.tuples, t);
    call_one(b, t, results<K>);
}
[[gnu::noinline]] void call_each_once()
{
#define SATWARDEN_ONCE(p, label, fn) call_first(body_##p##_##label);
    SATWARDEN_EACH_BODY(SATWARDEN_ONCE)
}

// Calls each body at every tuple its pass tries, in the order of the listing, then paths_done.
// The witness watches a call from its body's entry until control is back in this function, which calls
// nothing else in between (call_one is inlined into it), so that everything else that runs is the
// body's. It takes no argument, so that no compiler makes a copy of it for a constant one.
[[gnu::noinline]] void call_every_value()
{
    unsigned n = 0;
#define SATWARDEN_CALLS(p, label, fn)                                                                        \
    if (tainting) {                                                                                          \
        flow_marker(n);                                                                                      \
    }                                                                                                        \
    ++n;                                                                                                     \
    call_at_every_tuple(body_##p##_##label);
    SATWARDEN_EACH_BODY(SATWARDEN_CALLS)
    if (tainting) {
        flow_marker(n); // the calls' end: what memcheck reports after it is the exit's
    }
    calls_done();
}

// The listing of --list: the functions the witness watches from, then every body, the fixtures last.
void list_bodies()
{
    std::printf("%s: watch 0x%llx 0x%llx\n", program, address_of(&call_every_value), address_of(&paths_done));
    list_helpers(program);
#define SATWARDEN_LIST(p, label, fn) list_body(program, code, body_##p##_##label);
    SATWARDEN_EACH_BODY(SATWARDEN_LIST)
}

} // namespace

//   <program> [--fixture] [--every-tuple [<pass>]]
//                           the check, of the fixtures too, last, and with --every-tuple at every tuple
//                           of each pass (or of the one named) that has at most native_bound
//                           (tuples.hpp): exits 1 after any disagreement
//   <program> --list        the listing of the bodies, for the scan and the witness (bodies.py)
//   <program> --paths       one call of each body, then the calls of every body at every tuple its pass
//                           tries, which the witness watches
//   <program> --flow        the same calls, each tuple marked undefined for memcheck (tainting)
int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--list") == 0) {
        list_bodies();
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "--paths") == 0) {
        call_each_once();
        call_every_value();
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "--flow") == 0) {
#if defined(SATWARDEN_FLOW)
        call_each_once();
        tainting = true;
        call_every_value();
        std::printf("%s: every body called with its arguments marked\n", program);
        return 0;
#else
        std::printf("%s: error: --flow: built without memcheck's requests\n", program);
        return 2;
#endif
    }
    bool fixture = false;
    every_tuple asked{false, nullptr};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--fixture") == 0) {
            fixture = true;
        } else if (std::strcmp(argv[i], "--every-tuple") == 0) {
            asked.asked = true;
            asked.pass = i + 1 < argc && argv[i + 1][0] != '-' ? argv[++i] : nullptr;
        }
    }
    watch_for_stops();
    return check_every_body(fixture, asked) ? 0 : 1;
}
