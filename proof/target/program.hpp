// The rest of kernel_code and kernel_loops, one program in two shapes, included last: each defines
// before it, in an unnamed namespace,
//   program              its name, which begins each line it prints
//   code                 what a body is, as a set's findings.txt names it: body, or inlined
//   body_<kernel>        each body it calls (harness.hpp's body, SATWARDEN_EACH_BODY), the fixtures last
//   results_per_call     how many results a call gives
//   call_one(b, t, out)  calls body b at the tuple of argument values t (each as a 64-bit word holds
//                        it), inlined into the caller at every level, and writes the results to out
#pragma once

#if !defined(__wasi__)
#include <csignal>
#endif
#include <cstdint>
#include <cstring>
#include <type_traits>
#if defined(SATWARDEN_FLOW)
#include <memcheck.h>
#endif

namespace {

template <class Result> Result results[results_per_call];

// What the check runs now: the body's pass and label, and the tuple it is called at, for the line that
// a trap or a stop prints (stopped).
struct running {
    const char* pass;
    const char* label;
    const satwarden_set::choice* tuples;
    const std::uint64_t* t;
};
running now{};

// A tuple as the lines print it: "[1234, 3456]".
void print_tuple(const satwarden_set::choice& c, const std::uint64_t* t)
{
    std::printf("[");
    for (std::size_t i = 0; i < c.arity; ++i) {
        print_value(t[i], c.of[i].is_signed, i == 0 ? "" : ", ");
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

// Whether a body gives its reference's result at every tuple of argument values that the choice holds.
// Where it does not, one line, as the checker's report names a disagreement: the pass's name and the
// variant's label, the first tuple at which it differs with its reference's result and then the
// body's, and at how many of the tuples it differs: "kernel_code: error: add12 wrong_once: [1234, 3456]
// 4095!=4094, wrong at 1 of 16777216 tuples".
template <class B> bool check_every_tuple(const B& b, const satwarden_set::choice& c)
{
    using result = typename satwarden_set::kernel_type<decltype(b.pass.reference)>::result;
    constexpr bool signed_result = std::is_signed_v<result>;
    std::uint64_t wrong = 0;
    std::uint64_t t[3]{};
    std::uint64_t first[3]{};
    result first_ref{};
    result first_got{};
    std::printf("%s: checking %s %s\n", program, b.pass.name, b.label);
    now = {b.pass.name, b.label, &c, t};
    for (std::uint64_t k = 0; k < c.count; ++k) {
        satwarden_set::next_tuple(c, k, t);
        const result ref = call_at(b.pass.reference, t);
        call_one(b, t, results<result>);
        for (const result got : results<result>) {
            if (got != ref) {
                if (wrong == 0) {
                    std::memcpy(first, t, sizeof t);
                    first_ref = ref;
                    first_got = got;
                }
                ++wrong;
                break;
            }
        }
    }
    now = {};
    if (wrong != 0) {
        std::printf("%s: error: %s %s: ", program, b.pass.name, b.label);
        print_tuple(c, first);
        print_value(static_cast<std::uint64_t>(first_ref), signed_result, " ");
        print_value(static_cast<std::uint64_t>(first_got), signed_result, "!=");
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
            if (span == ~std::uint64_t{0}) {
                std::printf("18446744073709551616");
            } else {
                std::printf("%llu", static_cast<unsigned long long>(span + 1));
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
                                     std::uint64_t (&t)[3])
{
    if (step == 1) {
        satwarden_set::next_tuple(c, k, t);
    } else {
        satwarden_set::tuple_at(c, k, t);
    }
}

// Calls a body at every tuple its pass tries (with --flow, at flow_calls of them), from the caller, into
// which it is inlined.
template <class B> [[gnu::always_inline]] inline void call_at_every_tuple(const B& b)
{
    using result = typename satwarden_set::kernel_type<decltype(b.pass.reference)>::result;
    std::uint64_t t[3]{};
    const std::uint64_t count = b.pass.tuples.count;
    const std::uint64_t step = tainting && count > flow_calls ? count / flow_calls : 1;
    for (std::uint64_t k = 0; k < count; k += step) {
        tuple_in_turn(b.pass.tuples, k, step, t);
        if (tainting) {
            // a copy, so that the next tuple is made from words that stay defined; a public argument's
            // word stays defined
            std::uint64_t secret[3];
            std::memcpy(secret, t, sizeof t);
            for (std::size_t i = 0; i < b.pass.tuples.arity; ++i) {
                if (!b.pass.tuples.of[i].is_public) {
                    mark_undefined(&secret[i], sizeof secret[i]);
                }
            }
            call_one(b, secret, results<result>);
            mark_defined(results<result>, sizeof results<result>);
        } else {
            call_one(b, t, results<result>);
        }
    }
}

// Calls each body once, at the first tuple its pass tries, before the witness watches it: what a body
// does at its first call alone (a static's initialisation, a first touch of its data) is no path of its
// argument's. The witness watches nothing before call_every_value runs.
template <class B> void call_first(const B& b)
{
    using result = typename satwarden_set::kernel_type<decltype(b.pass.reference)>::result;
    std::uint64_t t[3]{};
    satwarden_set::next_tuple(b.pass.tuples, 0, t);
    call_one(b, t, results<result>);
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
