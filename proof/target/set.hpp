// What the proof reads of a kernel set: the folder's kernel_set.hpp, which lists its passes as
//   SATWARDEN_KERNEL_SET(pass, variant)   pass(<name>, <first>, <end>, <reference>)
//                                         pass(<name>, <range>, [<range>, ...] <reference>)
//                                         variant(<pass>, <label>, <function>) ...
// each pass with the values it tries of each argument of its reference (one to four), then its
// reference; each variant with its pass, a label and its function, whose kernel is named
// <pass>_<label>. A reference of one argument may take the half-open range <first> to <end>; else each
// argument's range is written range(<first>, <end>), half-open too, or every, each value of the
// argument's type, and an argument that is public (a length, a shift count, a key's size)
// public_(<range>): the witnesses compare its calls' paths and addresses only among tuples of the same
// public values, and the data-flow witness never marks it. At least one argument of a pass is secret.
// An argument that is a pointer to integers is an array of a fixed length, written with its element
// type: in<T>(<length>), which the kernel reads (const, or not); inout<T>(<length>), which it reads and
// writes; out<T>(<length>), which it writes alone (at most most_elements elements). The tuples give an
// in or inout array's contents (public_(in<T>(n)) too); after each call the result, where the kernel
// returns one (it may return void), and every array it may write are compared with its reference's.
// Which tuples of them a pass tries is tuples.hpp's. The set is checked here when it is compiled: each
// failed check is one line, "kernel set: error: ...".
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

#include "kernel_set.hpp"
#include "tuples.hpp"

#ifndef SATWARDEN_KERNEL_SET
#error "kernel set: error: kernel_set.hpp defines no SATWARDEN_KERNEL_SET(pass, variant)"
#endif

namespace satwarden_set {

// An integer type of at most this many bits (bool is no integer here).
template <class T> constexpr bool integer_of(std::size_t bits)
{
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        return sizeof(T) * 8 <= bits;
    } else {
        return false;
    }
}

// The i-th of some types, void past the last.
template <std::size_t i, class... A> struct nth {
    using type = void;
};
template <class A0, class... A> struct nth<0, A0, A...> {
    using type = A0;
};
template <std::size_t i, class A0, class... A>
requires(i > 0) struct nth<i, A0, A...> : nth<i - 1, A...> {
};

// An argument of a kernel: an integer of at most 64 bits, or a pointer to them (an array), which the
// kernel may write where they are not const.
template <class A> struct argument_kind {
    using element = A;
    static constexpr bool array = false;
    static constexpr bool valid = integer_of<A>(64);
    static constexpr bool to_pointer = false;
    static constexpr bool writable = false;
};
template <class T> struct argument_kind<T*> {
    using element = std::remove_cv_t<T>;
    static constexpr bool array = true;
    static constexpr bool valid = integer_of<element>(64);
    static constexpr bool to_pointer = std::is_pointer_v<element>;
    static constexpr bool writable = !std::is_const_v<T>;
};

// A kernel: a function of one to four arguments, each an integer of at most 64 bits or an array of them,
// to an integer of at most 64 bits, or to nothing where it writes an array.
template <class K> struct kernel_type {
    static constexpr bool function = false;
    static constexpr std::size_t arity = 0;
    static constexpr bool integers = true;
    static constexpr bool to_pointers = false;
    static constexpr bool integer_result = true;
    static constexpr bool compared = true;
    static constexpr bool valid = false;
};
template <class R, class... A> struct kernel_type<R (*)(A...)> {
    template <std::size_t i> using argument = typename nth<i, A...>::type;
    using result = R;
    static constexpr bool function = true;
    static constexpr std::size_t arity = sizeof...(A);
    static constexpr bool integers = (argument_kind<A>::valid && ...);
    static constexpr bool to_pointers = (argument_kind<A>::to_pointer || ...);
    static constexpr bool integer_result = integer_of<R>(64) || std::is_void_v<R>;
    static constexpr bool compared = !std::is_void_v<R> || (argument_kind<A>::writable || ...);
    static constexpr bool valid =
        arity >= 1 && arity <= most_arguments && integers && integer_result && compared;
};
template <class R, class... A> struct kernel_type<R (*)(A...) noexcept> : kernel_type<R (*)(A...)> {
};
template <class K, std::size_t i> using argument_at = typename kernel_type<K>::template argument<i>;

// A range of an argument's values as the list writes it: range(first, end), from first up to end
// (excluded), or every, each value of the argument's type.
template <class F, class E> struct ends {
    F first;
    E end;
};
template <class F, class E> constexpr ends<F, E> range(F first, E end)
{
    return {first, end};
}
struct every_value {};
inline constexpr every_value every{};
// An array argument as the list writes it, of its element type and length: in<std::uint8_t>(32), read
// alone; inout<std::uint64_t>(8), read and written; out<std::int16_t>(256), written alone.
enum class access { read, both, written };
template <class T, access a> struct array_item {
    std::size_t length;
};
template <class T> constexpr array_item<T, access::read> in(std::size_t length)
{
    return {length};
}
template <class T> constexpr array_item<T, access::both> inout(std::size_t length)
{
    return {length};
}
template <class T> constexpr array_item<T, access::written> out(std::size_t length)
{
    return {length};
}
// An argument's range marked public: public_(every), public_(range(0, 33)), public_(in<T>(n)).
template <class R> struct public_range {
    R of;
};
template <class R> constexpr public_range<R> public_(R r)
{
    return {r};
}

// Whether a range holds no value; whether it holds one that its argument's type A does not; the values
// it holds, as the programs try them.
template <class F, class E> constexpr bool empty(ends<F, E> r)
{
    return !std::cmp_less(r.first, r.end);
}
constexpr bool empty(every_value)
{
    return false;
}
template <class A, class F, class E> constexpr bool outside(ends<F, E> r)
{
    return std::cmp_less(r.first, std::numeric_limits<A>::min()) ||
           std::cmp_greater(r.end - 1, std::numeric_limits<A>::max());
}
template <class A> constexpr bool outside(every_value)
{
    return false;
}
template <class A, class T, access a> constexpr bool outside(array_item<T, a>)
{
    return false;
}
template <class T, access a> constexpr bool empty(array_item<T, a>)
{
    return false;
}
template <class R> constexpr bool empty(public_range<R> r)
{
    return empty(r.of);
}
template <class A, class R> constexpr bool outside(public_range<R> r)
{
    return outside<A>(r.of);
}
template <class A> constexpr values values_from(std::uint64_t first, std::uint64_t last)
{
    return {first, last - first, std::is_signed_v<A>, sizeof(A) * 8};
}
template <class A, class F, class E> constexpr values values_of(ends<F, E> r)
{
    return values_from<A>(static_cast<std::uint64_t>(r.first), static_cast<std::uint64_t>(r.end - 1));
}
template <class A> constexpr values values_of(every_value)
{
    return values_from<A>(static_cast<std::uint64_t>(std::numeric_limits<A>::min()),
                          static_cast<std::uint64_t>(std::numeric_limits<A>::max()));
}
template <class A, class T, access a> constexpr values values_of(array_item<T, a> r)
{
    values v = values_of<T>(every);
    v.length = r.length;
    v.filled = a != access::written;
    v.written = argument_kind<A>::writable;
    return v;
}
template <class A, class R> constexpr values values_of(public_range<R> r)
{
    values v = values_of<A>(r.of);
    v.is_public = true;
    return v;
}

// The items of a pass before its reference: two integers, the range of a reference of one argument;
// else a range or every for each argument. What is wrong with them, for a reference of type K.
template <class I> constexpr bool is_range = false;
template <class F, class E>
constexpr bool is_range<ends<F, E>> = std::is_integral_v<F>&& std::is_integral_v<E>;
template <> constexpr bool is_range<every_value> = true;
template <class T, access a> constexpr bool is_range<array_item<T, a>> = true;
template <class I> constexpr bool is_public = false;
template <class R> constexpr bool is_public<public_range<R>> = true;
template <class R> constexpr bool is_range<public_range<R>> = is_range<R> && !is_public<R>;
template <class I> constexpr bool holds_secret = !is_public<I>; // (an array written alone holds nothing)
template <class T> constexpr bool holds_secret<array_item<T, access::written>> = false;
template <class I> constexpr bool is_array = false;
template <class T, access a> constexpr bool is_array<array_item<T, a>> = true;
template <class R> constexpr bool is_array<public_range<R>> = is_array<R>;
template <class... I> constexpr bool two_integers = false;
template <class F, class E> constexpr bool two_integers<F, E> = std::is_integral_v<F>&& std::is_integral_v<E>;
template <class... I> constexpr bool first_and_end(I...)
{
    return two_integers<I...>;
}
enum fault {
    no_fault,
    not_ranges,
    other_count,
    empty_range,
    outside_type,
    all_public,
    no_length,
    no_pointer,
    no_element,
    long_array,
    other_element,
    const_written,
    public_written
};
// What is wrong with an argument's item: an array for an integer, or none for a pointer; an array
// without elements, of too many, of another type, written through const, or written alone and public.
template <class A, class I> constexpr fault array_fault(I)
{
    return argument_kind<A>::array ? no_length : no_fault;
}
template <class A, class T, access a> constexpr fault array_fault(array_item<T, a> r)
{
    if constexpr (!argument_kind<A>::array) {
        return no_pointer;
    } else if constexpr (!std::is_same_v<T, typename argument_kind<A>::element>) {
        return other_element;
    } else if constexpr (a != access::read && !argument_kind<A>::writable) {
        return const_written;
    } else {
        return r.length == 0 ? no_element : r.length > most_elements ? long_array : no_fault;
    }
}
template <class A, class R> constexpr fault array_fault(public_range<R> r)
{
    if constexpr (is_array<R>) {
        const fault f = array_fault<A>(r.of);
        return f == no_fault &&
                       std::is_same_v<R, array_item<typename argument_kind<A>::element, access::written>>
                   ? public_written
                   : f;
    } else {
        return array_fault<A>(r.of);
    }
}
template <class K, std::size_t... i, class... I> constexpr fault fault_in(std::index_sequence<i...>, I... r)
{
    const fault arrays[] = {array_fault<argument_at<K, i>>(r)...};
    for (const fault f : arrays) {
        if (f != no_fault) {
            return f;
        }
    }
    if ((empty(r) || ...)) {
        return empty_range;
    }
    return (outside<argument_at<K, i>>(r) || ...) ? outside_type : no_fault;
}
template <class K, class... I> constexpr fault fault_of(I... items)
{
    if constexpr (two_integers<I...>) {
        return fault_of<K>(range(items...));
    } else if constexpr (!(is_range<I> && ...)) {
        return not_ranges;
    } else if constexpr (sizeof...(I) != kernel_type<K>::arity) {
        return other_count;
    } else if constexpr (!(holds_secret<I> || ...)) {
        return all_public;
    } else {
        return fault_in<K>(std::index_sequence_for<I...>{}, items...);
    }
}

// A pass: its name, its reference, and the tuples it tries.
template <class K> struct pass {
    const char* name;
    K reference;
    const char* reference_name;
    choice tuples;
};
// Whether the list's items fit the reference (an array for each pointer, a range for each integer).
template <class K, std::size_t... i, class... I> constexpr bool fit(std::index_sequence<i...> at, I... r)
{
    return fault_in<K>(at, r...) == no_fault;
}
template <class K, std::size_t... i, class... I> constexpr choice choice_of(std::index_sequence<i...>, I... r)
{
    const values of[] = {values_of<argument_at<K, i>>(r)...};
    return choose(of, sizeof...(I));
}
template <class K, class... I>
constexpr pass<K> pass_of(const char* name, K reference, const char* reference_name, I... items)
{
    if constexpr (two_integers<I...>) {
        return pass_of(name, reference, reference_name, range(items...));
    } else if constexpr (kernel_type<K>::valid && (is_range<I> && ...) &&
                         sizeof...(I) == kernel_type<K>::arity) {
        if (!fit<K>(std::index_sequence_for<I...>{}, items...)) {
            return {name, reference, reference_name, {}};
        }
        return {name, reference, reference_name, choice_of<K>(std::index_sequence_for<I...>{}, items...)};
    } else {
        return {name, reference, reference_name, {}};
    }
}

// A pass's items: its last is its reference, those before it give its ranges (up to eight items).
#define SATWARDEN_COUNT(...) SATWARDEN_COUNT_OF(__VA_ARGS__, 8, 7, 6, 5, 4, 3, 2, 1, 0)
#define SATWARDEN_COUNT_OF(a, b, c, d, e, f, g, h, n, ...) n
#define SATWARDEN_JOIN(a, b) SATWARDEN_JOIN_OF(a, b)
#define SATWARDEN_JOIN_OF(a, b) a##b
#define SATWARDEN_REFERENCE(...) SATWARDEN_JOIN(SATWARDEN_LAST_, SATWARDEN_COUNT(__VA_ARGS__))(__VA_ARGS__)
#define SATWARDEN_RANGES(...) SATWARDEN_JOIN(SATWARDEN_BEFORE_, SATWARDEN_COUNT(__VA_ARGS__))(__VA_ARGS__)
#define SATWARDEN_LAST_1(a) a
#define SATWARDEN_LAST_2(a, b) b
#define SATWARDEN_LAST_3(a, b, c) c
#define SATWARDEN_LAST_4(a, b, c, d) d
#define SATWARDEN_LAST_5(a, b, c, d, e) e
#define SATWARDEN_LAST_6(a, b, c, d, e, f) f
#define SATWARDEN_LAST_7(a, b, c, d, e, f, g) g
#define SATWARDEN_LAST_8(a, b, c, d, e, f, g, h) h
#define SATWARDEN_BEFORE_1(a)
#define SATWARDEN_BEFORE_2(a, b) a
#define SATWARDEN_BEFORE_3(a, b, c) a, b
#define SATWARDEN_BEFORE_4(a, b, c, d) a, b, c
#define SATWARDEN_BEFORE_5(a, b, c, d, e) a, b, c, d
#define SATWARDEN_BEFORE_6(a, b, c, d, e, f) a, b, c, d, e
#define SATWARDEN_BEFORE_7(a, b, c, d, e, f, g) a, b, c, d, e, f
#define SATWARDEN_BEFORE_8(a, b, c, d, e, f, g, h) a, b, c, d, e, f, g
// The first and the second item, for the message of a range written as two integers.
#define SATWARDEN_FIRST_ITEM(a, ...) a
#define SATWARDEN_SECOND_ITEM(a, b, ...) b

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
#define SATWARDEN_PASS_NAME(p, ...) #p,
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
#define SATWARDEN_CHECK_PASS_NAME(p, ...)                                                                    \
    static_assert(count(pass_names, #p) == 1, "kernel set: error: two passes named " #p);                    \
    static_assert(count(variant_passes, #p) > 0, "kernel set: error: pass " #p " has no variant");
#define SATWARDEN_CHECK_KERNEL_NAME(p, label, fn)                                                            \
    static_assert(count(pass_names, #p) == 1, "kernel set: error: " #p "_" #label ": no pass " #p);          \
    static_assert(count(kernel_names, #p "_" #label) == 1,                                                   \
                  "kernel set: error: two kernels named " #p "_" #label);
SATWARDEN_KERNEL_SET(SATWARDEN_CHECK_PASS_NAME, SATWARDEN_CHECK_KERNEL_NAME)

// Each pass (pass_<name>), its reference's type and its ranges checked.
#define SATWARDEN_DEFINE_PASS(p, ...)                                                                        \
    SATWARDEN_CHECK_PASS(p, SATWARDEN_REFERENCE(__VA_ARGS__), SATWARDEN_RANGES(__VA_ARGS__))                 \
    inline constexpr pass<decltype(&SATWARDEN_REFERENCE(__VA_ARGS__))> pass_##p =                            \
        pass_of(#p, &SATWARDEN_REFERENCE(__VA_ARGS__),                                                       \
                SATWARDEN_TEXT(SATWARDEN_REFERENCE(__VA_ARGS__))                                             \
                    SATWARDEN_COMMA_RANGES(SATWARDEN_RANGES(__VA_ARGS__)));
#define SATWARDEN_COMMA_RANGES(...) __VA_OPT__(, ) __VA_ARGS__
// (its items expanded first, so that the messages quote them)
#define SATWARDEN_CHECK_PASS(...) SATWARDEN_CHECK_PASS_OF(__VA_ARGS__)
#define SATWARDEN_CHECK_PASS_OF(p, ref, ...)                                                                 \
    static_assert(kernel_type<decltype(&ref)>::function,                                                     \
                  "kernel set: error: pass " #p ": its reference " #ref " is no function");                  \
    static_assert(!kernel_type<decltype(&ref)>::function || kernel_type<decltype(&ref)>::arity > 0,          \
                  "kernel set: error: pass " #p ": its reference " #ref " takes no argument");               \
    static_assert(kernel_type<decltype(&ref)>::arity <= most_arguments,                                      \
                  "kernel set: error: pass " #p ": its reference " #ref " takes more than four arguments");  \
    static_assert(!kernel_type<decltype(&ref)>::to_pointers,                                                 \
                  "kernel set: error: pass " #p ": an argument of its reference " #ref                       \
                  " is a pointer to pointers, where an array holds integers");                               \
    static_assert(kernel_type<decltype(&ref)>::to_pointers || kernel_type<decltype(&ref)>::integers,         \
                  "kernel set: error: pass " #p ": an argument of its reference " #ref                       \
                  " is neither an integer of at most 64 bits nor a pointer to them");                        \
    static_assert(kernel_type<decltype(&ref)>::integer_result,                                               \
                  "kernel set: error: pass " #p ": its reference " #ref                                      \
                  " gives no integer of at most 64 bits");                                                   \
    static_assert(kernel_type<decltype(&ref)>::compared,                                                     \
                  "kernel set: error: pass " #p ": its reference " #ref                                      \
                  " gives no result and writes no array: nothing of it to compare");                         \
    static_assert(                                                                                           \
        !kernel_type<decltype(&ref)>::valid || fault_of<decltype(&ref)>(__VA_ARGS__) != not_ranges,          \
        "kernel set: error: pass " #p ": " #__VA_ARGS__                                                      \
        " are neither its first and end values nor a range(first, end), every, an array or public_(...) of " \
        "them for each argument");                                                                           \
    static_assert(!kernel_type<decltype(&ref)>::valid ||                                                     \
                      fault_of<decltype(&ref)>(__VA_ARGS__) != other_count,                                  \
                  "kernel set: error: pass " #p ": its ranges " #__VA_ARGS__                                 \
                  " are not one for each argument of its reference " #ref);                                  \
    static_assert(!kernel_type<decltype(&ref)>::valid ||                                                     \
                      fault_of<decltype(&ref)>(__VA_ARGS__) != all_public,                                   \
                  "kernel set: error: pass " #p ": its ranges " #__VA_ARGS__                                 \
                  " mark every argument public_(...): none is secret, which the witnesses watch");           \
    SATWARDEN_CHECK_ARRAY(p, ref, no_length,                                                                 \
                          ": its reference " #ref " takes a pointer, where its ranges " #__VA_ARGS__         \
                          " give no array of a length for it: in<T>(n), inout<T>(n) or out<T>(n)",           \
                          __VA_ARGS__)                                                                       \
    SATWARDEN_CHECK_ARRAY(                                                                                   \
        p, ref, no_pointer,                                                                                  \
        ": of its ranges " #__VA_ARGS__ ", an array stands for an argument that is no pointer", __VA_ARGS__) \
    SATWARDEN_CHECK_ARRAY(p, ref, other_element,                                                             \
                          ": of its ranges " #__VA_ARGS__ ", an array's element type is not its argument's", \
                          __VA_ARGS__)                                                                       \
    SATWARDEN_CHECK_ARRAY(p, ref, const_written,                                                             \
                          ": of its ranges " #__VA_ARGS__                                                    \
                          ", an array is written (inout, out), where its reference takes it as const",       \
                          __VA_ARGS__)                                                                       \
    SATWARDEN_CHECK_ARRAY(p, ref, no_element, ": of its ranges " #__VA_ARGS__ ", an array has no element",   \
                          __VA_ARGS__)                                                                       \
    SATWARDEN_CHECK_ARRAY(p, ref, long_array,                                                                \
                          ": of its ranges " #__VA_ARGS__                                                    \
                          ", an array has more than 1024 elements, the most that an array argument may",     \
                          __VA_ARGS__)                                                                       \
    SATWARDEN_CHECK_ARRAY(                                                                                   \
        p, ref, public_written,                                                                              \
        ": of its ranges " #__VA_ARGS__                                                                      \
        ", an array written alone (out) is marked public_(...): it holds no value to mark",                  \
        __VA_ARGS__)                                                                                         \
    static_assert(!kernel_type<decltype(&ref)>::valid || !first_and_end(__VA_ARGS__) ||                      \
                      fault_of<decltype(&ref)>(__VA_ARGS__) != empty_range,                                  \
                  "kernel set: error: pass " #p                                                              \
                  ": its range " SATWARDEN_TEXT(SATWARDEN_FIRST_ITEM(__VA_ARGS__, )) " to " SATWARDEN_TEXT(  \
                      SATWARDEN_SECOND_ITEM(__VA_ARGS__, , )) " is empty");                                  \
    static_assert(!kernel_type<decltype(&ref)>::valid || !first_and_end(__VA_ARGS__) ||                      \
                      fault_of<decltype(&ref)>(__VA_ARGS__) != outside_type,                                 \
                  "kernel set: error: pass " #p                                                              \
                  ": its range " SATWARDEN_TEXT(SATWARDEN_FIRST_ITEM(__VA_ARGS__, )) " to " SATWARDEN_TEXT(  \
                      SATWARDEN_SECOND_ITEM(__VA_ARGS__, , )) " lies outside its argument's "                \
                                                              "type");                                       \
    static_assert(!kernel_type<decltype(&ref)>::valid || first_and_end(__VA_ARGS__) ||                       \
                      fault_of<decltype(&ref)>(__VA_ARGS__) != empty_range,                                  \
                  "kernel set: error: pass " #p ": of its ranges " #__VA_ARGS__ ", one is empty");           \
    static_assert(!kernel_type<decltype(&ref)>::valid || first_and_end(__VA_ARGS__) ||                       \
                      fault_of<decltype(&ref)>(__VA_ARGS__) != outside_type,                                 \
                  "kernel set: error: pass " #p ": of its ranges " #__VA_ARGS__                              \
                  ", one lies outside its argument's type");
#define SATWARDEN_CHECK_ARRAY(p, ref, f, message, ...)                                                       \
    static_assert(!kernel_type<decltype(&ref)>::valid || fault_of<decltype(&ref)>(__VA_ARGS__) != f,         \
                  "kernel set: error: pass " #p message);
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
