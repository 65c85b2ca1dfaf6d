// The rest of kernel_code and kernel_loops, one program in two shapes, included last: each defines
// before it, in an unnamed namespace,
//   program              its name, which begins each line it prints
//   code                 what a body is, as a set's findings.txt names it: body, or inlined
//   body_<kernel>        each body it calls (harness.hpp's body, SATWARDEN_EACH_BODY), the fixtures last
//   results_per_call     how many results a call gives
//   call_one(b, n, out)  calls body b at argument value n, inlined into the caller at every level, and
//                        writes the results to out
#pragma once

#include <cstring>

namespace {

template <class Result> Result results[results_per_call];

// Whether a body gives its reference's result at every argument value of its pass: prints one line
// for each value at which it does not, as the checker's report does, with the pass's name and the
// variant's label, its reference's result and then the body's.
template <class B> bool check_every_value(const B& b)
{
    using argument = typename satwarden_set::kernel_type<decltype(b.pass.reference)>::argument;
    using result = typename satwarden_set::kernel_type<decltype(b.pass.reference)>::result;
    bool same = true;
    for (std::int32_t v = b.pass.first; v < b.pass.end; ++v) {
        const auto n = static_cast<argument>(v);
        const result ref = b.pass.reference(n);
        call_one(b, n, results<result>);
        for (const result got : results<result>) {
            if (got != ref) {
                std::printf("%s: error: %s %s: [%lld] %lld!=%lld\n", program, b.pass.name, b.label,
                            static_cast<long long>(n), static_cast<long long>(ref),
                            static_cast<long long>(got));
                same = false;
                break;
            }
        }
    }
    return same;
}

// Whether every body gives its reference's results at every argument value of its pass; the fixtures
// too, last, if asked (the branching one must not).
bool check_every_body(bool with_fixture)
{
    bool same = true;
#define SATWARDEN_CHECK(p, label, fn) same = check_every_value(body_##p##_##label) && same;
    SATWARDEN_KERNEL_SET(SATWARDEN_NONE, SATWARDEN_CHECK)
    if (same) {
        std::printf("%s: every body gives its reference's results at every argument value\n", program);
    }
    if (with_fixture) {
        SATWARDEN_FIXTURES(SATWARDEN_CHECK)
    }
    return same;
}

// Calls a body at every argument value of its pass, from the caller, into which it is inlined.
template <class B> [[gnu::always_inline]] inline void call_at_every_value(const B& b)
{
    using argument = typename satwarden_set::kernel_type<decltype(b.pass.reference)>::argument;
    using result = typename satwarden_set::kernel_type<decltype(b.pass.reference)>::result;
    for (std::int32_t v = b.pass.first; v < b.pass.end; ++v) {
        call_one(b, static_cast<argument>(v), results<result>);
    }
}

// Calls each body at every argument value of its pass, in the order of the listing, then paths_done.
// The witness watches a call from its body's entry until control is back in this function, which calls
// nothing else in between (call_one is inlined into it), so that everything else that runs is the
// body's. It takes no argument, so that no compiler makes a copy of it for a constant one.
[[gnu::noinline]] void call_every_value()
{
#define SATWARDEN_CALLS(p, label, fn) call_at_every_value(body_##p##_##label);
    SATWARDEN_EACH_BODY(SATWARDEN_CALLS)
    calls_done();
}

// The listing of --list: the functions the witness watches from, then every body, the fixtures last.
void list_bodies()
{
    std::printf("%s: watch 0x%llx 0x%llx\n", program, address_of(&call_every_value), address_of(&paths_done));
#define SATWARDEN_LIST(p, label, fn) list_body(program, code, body_##p##_##label);
    SATWARDEN_EACH_BODY(SATWARDEN_LIST)
}

} // namespace

//   <program> [--fixture]   the check, of the fixtures too, last: exits 1 after any disagreement
//   <program> --list        the listing of the bodies, for the scan and the witness (bodies.py)
//   <program> --paths       the calls of every body at every argument value, for the witness
int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--list") == 0) {
        list_bodies();
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "--paths") == 0) {
        call_every_value();
        return 0;
    }
    return check_every_body(argc > 1 && std::strcmp(argv[1], "--fixture") == 0) ? 0 : 1;
}
