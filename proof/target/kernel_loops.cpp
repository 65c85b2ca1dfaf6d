// The set's branch-free kernels as a codec uses them: each inlined into a loop that maps a row of
// arguments to a row of results, compiled with this build's flags, where the compiler may vectorise it
// or turn it into branches. Each loop (<kernel>_block) runs on rows filled with one tuple of argument
// values, a row for each argument, for every tuple its pass tries, and must give its reference's result
// for every one. Exits 1 after any disagreement, each one line naming the pass, the variant's label, the
// tuple and both results.
//
//   kernel_loops [--fixture]   with the fixtures' loops, checked last: the branching one is no clamp,
//                              and the run must fail
//   kernel_loops --list        every loop, the fixtures' too, by its address, for the tools
//   kernel_loops --paths       every loop called at every tuple its pass tries, for path_witness.py,
//                              which watches the code that each call runs
#include <cstddef>

// Each kernel's loop is compiled in the unit of the source that defines the kernel, as the library's
// own build compiles that source, in its language (the build writes the units: kernel_set.cmake): the
// compiler inlines into it what it inlines there, and a function of another source only where the build
// links with link-time optimisation. Here each is declared, a C one as extern "C" (languages.hpp says
// which are in C).
#include "harness.hpp"
#include "languages.hpp"

namespace {

// The type of a loop: a row of each argument (of an array, the arrays of its calls one after another),
// then the row of results (none where the kernel returns void) and its length.
template <class A> using row_of = std::conditional_t<satwarden_set::argument_kind<A>::array, A, const A*>;
template <class K> struct loop_type;
template <class R, class... A> struct loop_type<R (*)(A...)> {
    using function = void(row_of<A>..., R*, std::size_t);
};
template <class... A> struct loop_type<void (*)(A...)> {
    using function = void(row_of<A>..., std::size_t);
};
template <class R, class... A> struct loop_type<R (*)(A...) noexcept> : loop_type<R (*)(A...)> {
};
template <auto k> using loop_function = typename loop_type<decltype(k)>::function;
template <auto k> using row_loop = loop_function<k>*;

} // namespace

// The loops, out of line, named after their kernels for whoever reads their machine code: each of the
// set's declared, as its source's unit defines it (each fixture's, fixtures.hpp).
#define SATWARDEN_LINKAGE(p, label) SATWARDEN_LINKAGE_OF(SATWARDEN_IS_C(p, label))
#define SATWARDEN_LINKAGE_OF(c) SATWARDEN_LINKAGE_IN(c)
#define SATWARDEN_LINKAGE_IN(c) SATWARDEN_LINKAGE_##c
#define SATWARDEN_LINKAGE_0
#define SATWARDEN_LINKAGE_1 extern "C"
#define SATWARDEN_SET_LOOP(p, label, fn) SATWARDEN_LINKAGE(p, label) loop_function<&fn> p##_##label##_block;
SATWARDEN_KERNEL_SET(SATWARDEN_NONE, SATWARDEN_SET_LOOP)

namespace {

constexpr const char* program = "kernel_loops";
constexpr const char* code = "inlined";

// Each body is the loop that a kernel is inlined into.
#define SATWARDEN_LOOP_BODY(p, label, fn)                                                                    \
    body<row_loop<&fn>, decltype(&fn)> body_##p##_##label{#p "_" #label, #label, satwarden_set::pass_##p,    \
                                                          p##_##label##_block};
SATWARDEN_EACH_BODY(SATWARDEN_LOOP_BODY)

// A call is the loop over rows filled with one tuple of argument values, a row for each argument: a
// result for each, loop_row_length of them (fixtures.hpp). A kernel that takes an array runs its own
// loop over it: its rows are three calls long (a loop that runs on past its first and its second), each
// call's arrays after the one's before, at the same addresses in every call.
constexpr std::size_t array_row_length = 3;
template <class K> constexpr std::size_t most_results = has_arrays<K> ? array_row_length : longest_row;
template <class K> std::size_t results_per_call()
{
    return has_arrays<K> ? array_row_length : loop_row_length;
}
template <class A, std::size_t i> A row[longest_row];
template <class T, std::size_t i> T array_row[array_row_length * satwarden_set::most_elements];
// (filled by fill_call, before the body's call, from the tuple's words, so that no code of the harness
// handles a word marked for memcheck)
template <class A> [[gnu::noinline]] void fill_row(A (&r)[longest_row], std::uint64_t value)
{
    const std::size_t n = loop_row_length;
    for (std::size_t i = 0; i < n; ++i) {
        r[i] = static_cast<A>(value);
    }
}
// An argument's row, as fill_call filled it: an integer's, its value in each place; an array's, the
// arrays of the calls one after another.
template <class A, std::size_t i> [[gnu::always_inline]] inline row_of<A> row_at(const satwarden_set::tuple&)
{
    if constexpr (satwarden_set::argument_kind<A>::array) {
        return array_row<element_of<A>, i>;
    } else {
        return row<A, i>;
    }
}
template <class B, std::size_t... i, class R>
[[gnu::always_inline]] inline void call_rows(const B& b, const satwarden_set::tuple& t, R* out,
                                             std::index_sequence<i...>)
{
    using kernel = decltype(b.pass.reference);
    if constexpr (std::is_void_v<typename satwarden_set::kernel_type<kernel>::result>) {
        b.function(row_at<satwarden_set::argument_at<kernel, i>, i>(t)..., results_per_call<kernel>());
    } else {
        b.function(row_at<satwarden_set::argument_at<kernel, i>, i>(t)..., out, results_per_call<kernel>());
    }
}
template <class B, class R>
[[gnu::always_inline]] inline void call_one(const B& b, const satwarden_set::tuple& t, R* out)
{
    call_rows(b, t, out, arguments_of<decltype(b.pass.reference)>{});
}

// Where the n-th call of a row has the array of its i-th argument: right after the one's before.
template <class K, std::size_t i>
element_of<satwarden_set::argument_at<K, i>>* written(const satwarden_set::choice& c, std::size_t n)
{
    return array_row<element_of<satwarden_set::argument_at<K, i>>, i> + n * c.of[i].length;
}
// Each argument's row filled with the tuple's: an integer's value in each place, each call's array.
template <class K, std::size_t... i>
void fill_rows(const satwarden_set::choice& c, const satwarden_set::tuple& t, std::index_sequence<i...>)
{
    using satwarden_set::argument_at;
    (
        [&] {
            if constexpr (satwarden_set::argument_kind<argument_at<K, i>>::array) {
                for (std::size_t n = 0; n < array_row_length; ++n) {
                    std::memcpy(written<K, i>(c, n), array_at<element_of<argument_at<K, i>>, i, false>,
                                c.of[i].length * sizeof(element_of<argument_at<K, i>>));
                }
            } else {
                fill_row(row<argument_at<K, i>, i>, t[i]);
            }
        }(),
        ...);
}
template <class K>
[[gnu::noinline]] void fill_call(const satwarden_set::choice& c, const satwarden_set::tuple& t)
{
    if constexpr (has_arrays<K>) {
        fill_arrays<K>(c, t);
    }
    fill_rows<K>(c, t, arguments_of<K>{});
}
// The rows of a call's secret integer arguments marked undefined, after fill_call filled them: in the
// caller itself at every level, where memcheck's unwinder, which may stop at the innermost frame (ARM's
// Thumb code, i686), finds the marking's request.
template <class K, std::size_t i> [[gnu::always_inline]] inline void mark_row(const satwarden_set::choice& c)
{
    using A = satwarden_set::argument_at<K, i>;
    if constexpr (!satwarden_set::argument_kind<A>::array) {
        if (!c.of[i].is_public) {
            mark_undefined(row<A, i>, sizeof row<A, i>);
        }
    }
}
template <class K, std::size_t... i>
[[gnu::always_inline]] inline void mark_each_row(const satwarden_set::choice& c, std::index_sequence<i...>)
{
    (mark_row<K, i>(c), ...);
}
template <class K> [[gnu::always_inline]] inline void mark_rows(const satwarden_set::choice& c)
{
    mark_each_row<K>(c, arguments_of<K>{});
}

} // namespace

#include "program.hpp"
