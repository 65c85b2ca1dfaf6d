// Every kernel of the set out of line, compiled and linked with this build's flags: branch_scan.py reads
// the machine code the compiler really emits for it, and this program runs that same code at every
// argument value of its pass against the pass's reference. Exits 1 after any disagreement, each one
// line naming the pass, the variant's label, the argument value and both results.
//
//   kernel_code [--fixture]   with the fixtures, checked last: the branching one is no clamp, and the
//                             run must fail
//   kernel_code --list        each variant's body, then the fixtures', by its address, for the tools
//   kernel_code --paths       each body called at every argument value of its pass, for path_witness.py,
//                             which watches the code that each call runs
#include "harness.hpp"

namespace {

constexpr const char* program = "kernel_code";
constexpr const char* code = "body";

// Each body is the kernel itself.
#define SATWARDEN_BODY(p, label, fn)                                                                         \
    body<decltype(&fn), decltype(&fn)> body_##p##_##label{#p "_" #label, #label, satwarden_set::pass_##p,    \
                                                          &fn};
SATWARDEN_EACH_BODY(SATWARDEN_BODY)

// A call is the body at one argument value: one result.
constexpr std::size_t results_per_call = 1;
template <class B, class A, class R> [[gnu::always_inline]] inline void call_one(const B& b, A n, R* out)
{
    out[0] = b.function(n);
}

} // namespace

#include "program.hpp"
