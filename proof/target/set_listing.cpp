// The kernel set's list, compiled and linked with the set's sources when the build is configured
// (kernel_set.cmake): set.hpp checks the set, linking checks that a source defines every function the
// list names, and the program holds what the set lists, a line for each pass, each kernel and the type
// of each, which the configure step reads out of it as CMake reads a compiler's own identification:
//   satwarden-kernel-set: pass <name> <reference>
//   satwarden-kernel-set: kernel <pass>_<label> <pass> <label> <function>
//   satwarden-kernel-set: reference-type <pass> <its reference's type, as the compiler spells it>
//   satwarden-kernel-set: type <pass>_<label> <its function's type>
//   satwarden-kernel-set: tries <pass> every|chosen <how many tuples> <first>..<last> of each argument
//                         (of an array, its elements' and *<its length>, or out*<its length>)
// and, for each variant, the name of a type that has its function as a template argument,
// satwarden_symbol_of_<pass>_<label><&function>, in which the compiler mangles the function's symbol
// ("29satwarden_symbol_of_min8_maskIXadL_Z9min8_masktEEE"), so that the configure step finds which
// source's object defines it. Each text begins with a line's end, so that no printable byte that lies
// before it in the program runs into its first line (s390x's g++ puts one there).
#define SATWARDEN_LISTING
#include <array>
#include <cstdint>
#include <string_view>
#include <typeinfo>

#include "set.hpp"

#define SATWARDEN_LIST_PASS(p, ...)                                                                          \
    "satwarden-kernel-set: pass " #p " " SATWARDEN_TEXT(SATWARDEN_REFERENCE(__VA_ARGS__)) "\n"
#define SATWARDEN_LIST_VARIANT(p, label, fn)                                                                 \
    "satwarden-kernel-set: kernel " #p "_" #label " " #p " " #label " " #fn "\n"
extern const char satwarden_kernel_set_listing[];
const char satwarden_kernel_set_listing[] =
    "\n" SATWARDEN_KERNEL_SET(SATWARDEN_LIST_PASS, SATWARDEN_LIST_VARIANT);

namespace {

// A type's name, as the compiler spells it in the name of a function of it: "... [with T = <type>; ...]"
// (g++) or "... [T = <type>]" (clang++).
template <class T> constexpr std::string_view type_name()
{
    constexpr std::string_view function = __PRETTY_FUNCTION__;
    constexpr std::size_t start = function.find("T = ") + 4;
    return function.substr(start, function.find_first_of(";]", start) - start);
}

// A line of the listing: a head, then a type's name, then a line's end.
template <class T, std::size_t n> constexpr auto typed_line(const char (&head)[n])
{
    constexpr std::string_view type = type_name<T>();
    std::array<char, n + type.size() + 1> line{};
    std::size_t at = 0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        line[at++] = head[i];
    }
    for (const char c : type) {
        line[at++] = c;
    }
    line[at] = '\n';
    return line;
}

// A line of the listing that says which tuples a pass tries (tuples.hpp): how many, and of which ranges.
// It is its characters alone, then NULs, so that no byte of another kind runs into the next line.
struct line {
    char at[256];
};
constexpr void put(line& l, std::size_t& size, const char* text)
{
    while (*text != 0) {
        l.at[size++] = *text++;
    }
}
constexpr void put(line& l, std::size_t& size, std::uint64_t n)
{
    char digits[20]{};
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    while (count > 0) {
        l.at[size++] = digits[--count];
    }
}
constexpr void put_value(line& l, std::size_t& size, std::uint64_t bits, bool is_signed)
{
    if (is_signed && static_cast<std::int64_t>(bits) < 0) {
        put(l, size, "-");
        bits = 0 - bits;
    }
    put(l, size, bits);
}
constexpr line tries_line(const char* pass, const satwarden_set::choice& c)
{
    line l{};
    std::size_t size = 0;
    put(l, size, "\nsatwarden-kernel-set: tries ");
    put(l, size, pass);
    put(l, size, c.every ? " every " : " chosen ");
    put(l, size, c.count);
    for (std::size_t i = 0; i < c.arity; ++i) {
        put(l, size, " ");
        if (c.of[i].length != 0 && !c.of[i].filled) {
            put(l, size, "out");
        } else {
            put_value(l, size, c.of[i].first, c.of[i].is_signed);
            put(l, size, "..");
            put_value(l, size, c.of[i].first + c.of[i].span, c.of[i].is_signed);
        }
        if (c.of[i].length != 0) {
            put(l, size, "*");
            put(l, size, c.of[i].length);
        }
    }
    put(l, size, "\n");
    return l;
}

} // namespace

// One line for each reference's type and each variant's, in the program, for the configure step to read.
#define SATWARDEN_TYPE_OF_PASS(p, ...)                                                                       \
    extern const auto satwarden_type_of_##p = typed_line<decltype(&SATWARDEN_REFERENCE(__VA_ARGS__))>(       \
        "\nsatwarden-kernel-set: reference-type " #p " ");                                                   \
    extern constinit const line satwarden_tries_##p = tries_line(#p, satwarden_set::pass_##p.tuples);
#define SATWARDEN_TYPE_OF_VARIANT(p, label, fn)                                                              \
    extern const auto satwarden_type_of_##p##_##label =                                                      \
        typed_line<decltype(&fn)>("\nsatwarden-kernel-set: type " #p "_" #label " ");
SATWARDEN_KERNEL_SET(SATWARDEN_TYPE_OF_PASS, SATWARDEN_TYPE_OF_VARIANT)

// The types that name each variant's symbol, outside any namespace of the program's own, so that their
// names are the mangled symbol after the type's own name alone.
#define SATWARDEN_SYMBOL_OF_VARIANT(p, label, fn)                                                            \
    template <auto> struct satwarden_symbol_of_##p##_##label {                                               \
    };
SATWARDEN_KERNEL_SET(SATWARDEN_NONE, SATWARDEN_SYMBOL_OF_VARIANT)

// Every line kept, every type's name, and every function that the list names taken by its address, so
// that the link fails where no source of the set defines one.
std::uintptr_t volatile satwarden_kept;
#define SATWARDEN_KEEP_PASS(p, ...)                                                                          \
    satwarden_kept = reinterpret_cast<std::uintptr_t>(&SATWARDEN_REFERENCE(__VA_ARGS__));                    \
    satwarden_kept = static_cast<std::uintptr_t>(satwarden_type_of_##p[0]);                                  \
    satwarden_kept = static_cast<std::uintptr_t>(satwarden_tries_##p.at[0]);
#define SATWARDEN_KEEP_VARIANT(p, label, fn)                                                                 \
    satwarden_kept = reinterpret_cast<std::uintptr_t>(&fn);                                                  \
    satwarden_kept = static_cast<std::uintptr_t>(satwarden_type_of_##p##_##label[0]);                        \
    satwarden_kept = reinterpret_cast<std::uintptr_t>(typeid(satwarden_symbol_of_##p##_##label<&fn>).name());
int main()
{
    satwarden_kept = static_cast<std::uintptr_t>(satwarden_kernel_set_listing[0]);
    SATWARDEN_KERNEL_SET(SATWARDEN_KEEP_PASS, SATWARDEN_KEEP_VARIANT)
    return 0;
}
