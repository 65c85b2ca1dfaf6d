// Every kernel out of line, compiled and linked with this build's flags, for branch_scan.sh to read
// the machine code the compiler really emits for it, and a fixture that the scan must see branch.
#include <cstdint>

#include "kernels.hpp"

// Its if must stay a jump at any optimisation: no compiler may divide by zero ahead of the test.
std::uint8_t branching_fixture(std::int16_t n)
{
    if (n == 0) {
        return 0;
    }
    return static_cast<std::uint8_t>(255 / n);
}

int main()
{
    // Stored where the compiler cannot see them used, so no body may be dropped, inlined away or merged.
    static volatile kernel bodies[] = {
        less0_ref,    less0_neg,      less0_sar,      great255_ref,   great255_neg,
        great255_sar, saturation_ref, saturation_neg, saturation_sar, branching_fixture,
    };
    return bodies[0] == nullptr;
}
