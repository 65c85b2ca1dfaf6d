// What the proof reads of a kernel set: the folder's kernel_set.hpp, which lists its passes as
//   SATWARDEN_KERNEL_SET(pass, variant)   pass(<name>, <first>, <end>, <reference>)
//                                         variant(<pass>, <label>, <function>) ...
// each pass with the half-open range of argument values it tries and its reference, each variant with
// its pass, a label and its function, whose kernel is named <pass>_<label>. The set is checked here when
// it is compiled: each failed check is one line, "kernel set: error: ...".
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "kernel_set.hpp"

#ifndef SATWARDEN_KERNEL_SET
#error "kernel set: error: kernel_set.hpp defines no SATWARDEN_KERNEL_SET(pass, variant)"
#endif

namespace satwarden_set {

// An integer type of at most this many bits (bool is no integer here).
template <class T> constexpr bool integer_of(std::size_t bits)
{
    return std::is_integral_v<T> && !std::is_same_v<T, bool> && sizeof(T) * 8 <= bits;
}

// A kernel: a function of one integer of at most 16 bits to an integer of at most 32 bits.
template <class K> struct kernel_type {
    static constexpr bool valid = false;
};
template <class R, class A> struct kernel_type<R (*)(A)> {
    using argument = A;
    using result = R;
    static constexpr bool valid = integer_of<A>(16) && integer_of<R>(32);
};
template <class R, class A> struct kernel_type<R (*)(A) noexcept> : kernel_type<R (*)(A)> {
};

// Whether a range of argument values is one that the argument's type holds.
template <class K> constexpr bool holds(std::int64_t first, std::int64_t end)
{
    if constexpr (kernel_type<K>::valid) {
        using A = typename kernel_type<K>::argument;
        return std::numeric_limits<A>::min() <= first && end - 1 <= std::numeric_limits<A>::max();
    }
    return true; // the reference's own check says what is wrong
}

template <class K> struct pass {
    const char* name;
    std::int32_t first; // the first argument value it tries
    std::int32_t end;   // the value at which it stops (excluded)
    K reference;
    const char* reference_name;
};

// Nothing but pass(...) and variant(...) in the list: what is left of it without them (a misspelt word)
// is quoted by the message, which the preprocessor writes.
#define SATWARDEN_NO_WORD(...)
#define SATWARDEN_TEXT(...) SATWARDEN_TEXT_OF(__VA_ARGS__)
#define SATWARDEN_TEXT_OF(...) #__VA_ARGS__
// The message is the text of its tokens, spaces and all.
// clang-format off
static_assert(sizeof(SATWARDEN_TEXT(SATWARDEN_KERNEL_SET(SATWARDEN_NO_WORD, SATWARDEN_NO_WORD))) == 1,
              SATWARDEN_TEXT(kernel set: error: kernel_set.hpp lists what is neither pass(...) nor variant(...):
                             SATWARDEN_KERNEL_SET(SATWARDEN_NO_WORD, SATWARDEN_NO_WORD)));
// clang-format on

// The names that the set gives, each with a blank first, so that no list is empty. (No header of
// strings or algorithms: every program of the proof includes this, in every cell of the matrix.)
#define SATWARDEN_PASS_NAME(p, first, end, ref) #p,
#define SATWARDEN_VARIANT_PASS(p, label, fn) #p,
#define SATWARDEN_KERNEL_NAME(p, label, fn) #p "_" #label,
#define SATWARDEN_NONE(...)
constexpr const char* pass_names[] = {"", SATWARDEN_KERNEL_SET(SATWARDEN_PASS_NAME, SATWARDEN_NONE)};
constexpr const char* variant_passes[] = {"", SATWARDEN_KERNEL_SET(SATWARDEN_NONE, SATWARDEN_VARIANT_PASS)};
constexpr const char* kernel_names[] = {"", SATWARDEN_KERNEL_SET(SATWARDEN_NONE, SATWARDEN_KERNEL_NAME)};
constexpr bool same_name(const char* a, const char* b)
{
    while (*a != 0 && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}
template <std::size_t n> constexpr int count(const char* const (&names)[n], const char* name)
{
    int found = 0;
    for (const char* listed : names) {
        found += same_name(listed, name) ? 1 : 0;
    }
    return found;
}
static_assert(sizeof(pass_names) / sizeof(pass_names[0]) > 1,
              "kernel set: error: SATWARDEN_KERNEL_SET lists no pass");

// The names first, before anything is defined by them.
#define SATWARDEN_CHECK_PASS_NAME(p, first, end, ref)                                                        \
    static_assert(count(pass_names, #p) == 1, "kernel set: error: two passes named " #p);                    \
    static_assert(count(variant_passes, #p) > 0, "kernel set: error: pass " #p " has no variant");
#define SATWARDEN_CHECK_KERNEL_NAME(p, label, fn)                                                            \
    static_assert(count(pass_names, #p) == 1, "kernel set: error: " #p "_" #label ": no pass " #p);          \
    static_assert(count(kernel_names, #p "_" #label) == 1,                                                   \
                  "kernel set: error: two kernels named " #p "_" #label);
SATWARDEN_KERNEL_SET(SATWARDEN_CHECK_PASS_NAME, SATWARDEN_CHECK_KERNEL_NAME)

// Each pass (pass_<name>), its reference's type and its range checked.
#define SATWARDEN_DEFINE_PASS(p, first, end, ref)                                                            \
    static_assert(kernel_type<decltype(&ref)>::valid,                                                        \
                  "kernel set: error: pass " #p ": its reference " #ref                                      \
                  " is no function of one integer of at most 16 bits to "                                    \
                  "an integer of at most 32 bits");                                                          \
    static_assert((first) < (end),                                                                           \
                  "kernel set: error: pass " #p ": its range " #first " to " #end " is empty");              \
    static_assert(holds<decltype(&ref)>(first, end),                                                         \
                  "kernel set: error: pass " #p ": its range " #first " to " #end " lies outside its "       \
                  "argument's type");                                                                        \
    inline constexpr pass<decltype(&ref)> pass_##p{#p, first, end, &ref, #ref};
// Each variant of its reference's type: the configure step names both types where it is not
// (set_listing.cpp), and the programs that run the set do not compile.
#ifdef SATWARDEN_LISTING
#define SATWARDEN_CHECK_VARIANT(p, label, fn)
#else
#define SATWARDEN_CHECK_VARIANT(p, label, fn)                                                                \
    static_assert(std::is_same_v<decltype(&fn), decltype(pass_##p.reference)>,                               \
                  "kernel set: error: " #p "_" #label ": " #fn " is not of the type of its reference");
#endif
SATWARDEN_KERNEL_SET(SATWARDEN_DEFINE_PASS, SATWARDEN_CHECK_VARIANT)

} // namespace satwarden_set
