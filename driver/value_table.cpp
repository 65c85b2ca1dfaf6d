// The table of sample values, a unit of its own: it is data alone, the same at every level, which the
// compiler takes longer to fill than to compile the rest of the driver.
#include "check.hpp"

// Each entry written through a pointer: the compiler's evaluation of std::array's operator[] for each
// of them took twice as long, in every build of the program.
static constexpr sample_table fill_value_table()
{
    sample_table table{};
    std::int16_t* const entry = table.data();
    for (std::int32_t i = 0; i < 0x10000; ++i) {
        entry[i] = sample_value(i);
    }
    return table;
}

// Filled by the compiler, so the table comes with the program's image, which start-up maps in a few
// page faults; written at run time, its 32 pages would each fault on their own, and cost more than the
// three passes together.
constinit const sample_table value_table = fill_value_table();
