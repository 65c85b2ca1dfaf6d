// Every kernel of the set out of line, compiled and linked with this build's flags: branch_scan.py reads
// the machine code the compiler really emits for it, and this program runs that same code at every
// tuple of argument values its pass tries against the pass's reference. Exits 1 after any
// disagreement, each one line naming the pass, the variant's label, the tuple and both results.
//
//   kernel_code [--fixture]   with the fixtures, checked last: the branching one is no clamp, and the
//                             run must fail
//   kernel_code --list        each variant's body, then the fixtures', by its address, for the tools
//   kernel_code --paths       each body called at every tuple its pass tries, for path_witness.py, which
//                             watches the code that each call runs
//   kernel_code --every-tuple the check at every tuple of each pass that has at most 2^32, natively
#include "harness.hpp"

namespace {

constexpr const char* program = "kernel_code";
constexpr const char* code = "body";

// Each body is the kernel itself.
#define SATWARDEN_BODY(p, label, fn)                                                                         \
    body<decltype(&fn), decltype(&fn)> body_##p##_##label{#p "_" #label, #label, satwarden_set::pass_##p,    \
                                                          &fn};
SATWARDEN_EACH_BODY(SATWARDEN_BODY)

// A call is the body at one tuple of argument values: one result, and its arrays where they lie.
template <class K> constexpr std::size_t most_results = 1;
template <class K> constexpr std::size_t results_per_call()
{
    return 1;
}
template <class B, class R>
[[gnu::always_inline]] inline void call_one(const B& b, const satwarden_set::tuple& t, R* out)
{
    if constexpr (std::is_void_v<typename satwarden_set::kernel_type<decltype(b.pass.reference)>::result>) {
        call_at(b.function, t);
    } else {
        out[0] = call_at(b.function, t);
    }
}
template <class K>
[[gnu::always_inline]] inline void fill_call([[maybe_unused]] const satwarden_set::choice& c,
                                             [[maybe_unused]] const satwarden_set::tuple& t)
{
    if constexpr (has_arrays<K>) {
        fill_arrays<K>(c, t);
    }
}
// (the integer arguments are the call's own words)
template <class K> [[gnu::always_inline]] inline void mark_rows(const satwarden_set::choice&) {}
template <class K, std::size_t i>
element_of<satwarden_set::argument_at<K, i>>* written(const satwarden_set::choice&, std::size_t)
{
    return array_at<element_of<satwarden_set::argument_at<K, i>>, i, false>;
}

} // namespace

#include "program.hpp"
