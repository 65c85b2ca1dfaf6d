// The kernel set's list, compiled and linked with the set's sources when the build is configured
// (kernel_set.cmake): set.hpp checks the set, linking checks that a source defines every function the
// list names, and the program holds what the set lists, a line for each pass, each kernel and the type
// of each, which the configure step reads out of it as CMake reads a compiler's own identification:
//   satwarden-kernel-set: pass <name> <reference>
//   satwarden-kernel-set: kernel <pass>_<label> <pass> <label> <function>
//   satwarden-kernel-set: reference-type <pass> <its reference's type, as the compiler spells it>
//   satwarden-kernel-set: type <pass>_<label> <its function's type>
#define SATWARDEN_LISTING
#include <array>
#include <cstdint>
#include <string_view>

#include "set.hpp"

#define SATWARDEN_LIST_PASS(p, first, end, ref) "satwarden-kernel-set: pass " #p " " #ref "\n"
#define SATWARDEN_LIST_VARIANT(p, label, fn)                                                                 \
    "satwarden-kernel-set: kernel " #p "_" #label " " #p " " #label " " #fn "\n"
extern const char satwarden_kernel_set_listing[];
const char satwarden_kernel_set_listing[] = SATWARDEN_KERNEL_SET(SATWARDEN_LIST_PASS, SATWARDEN_LIST_VARIANT);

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

} // namespace

// One line for each reference's type and each variant's, in the program, for the configure step to read.
#define SATWARDEN_TYPE_OF_PASS(p, first, end, ref)                                                           \
    extern const auto satwarden_type_of_##p =                                                                \
        typed_line<decltype(&ref)>("satwarden-kernel-set: reference-type " #p " ");
#define SATWARDEN_TYPE_OF_VARIANT(p, label, fn)                                                              \
    extern const auto satwarden_type_of_##p##_##label =                                                      \
        typed_line<decltype(&fn)>("satwarden-kernel-set: type " #p "_" #label " ");
SATWARDEN_KERNEL_SET(SATWARDEN_TYPE_OF_PASS, SATWARDEN_TYPE_OF_VARIANT)

// Every line kept, and every function that the list names taken by its address, so that the link fails
// where no source of the set defines one.
std::uintptr_t volatile satwarden_kept;
#define SATWARDEN_KEEP_PASS(p, first, end, ref)                                                              \
    satwarden_kept = reinterpret_cast<std::uintptr_t>(&ref);                                                 \
    satwarden_kept = static_cast<std::uintptr_t>(satwarden_type_of_##p[0]);
#define SATWARDEN_KEEP_VARIANT(p, label, fn)                                                                 \
    satwarden_kept = reinterpret_cast<std::uintptr_t>(&fn);                                                  \
    satwarden_kept = static_cast<std::uintptr_t>(satwarden_type_of_##p##_##label[0]);
int main()
{
    satwarden_kept = static_cast<std::uintptr_t>(satwarden_kernel_set_listing[0]);
    SATWARDEN_KERNEL_SET(SATWARDEN_KEEP_PASS, SATWARDEN_KEEP_VARIANT)
    return 0;
}
