// The 128-bit integer of targets without one, against the compiler's own on those that have it.
#include "common/uint128.h"

#include <gtest/gtest.h>

#include <vector>

#if defined(__SIZEOF_INT128__)
namespace {
// The __extension__ mark keeps pedantic builds from complaining about a type outside the C++
// standard.
__extension__ typedef unsigned __int128 Native;

// The halves come out through UInt128's own shift and narrowing, so every comparison made this way
// leans on those two as well.
Native native(UInt128 v) { return Native{static_cast<uint64_t>(v >> 64)} << 64 | static_cast<uint64_t>(v); }
UInt128 ours(Native v) { return UInt128{static_cast<uint64_t>(v >> 64), static_cast<uint64_t>(v)}; }

TEST(UInt128, EveryOperationGivesTheBuiltInTypesResult) {
    // The values crowd the 32-bit and 64-bit edges, where carries and borrows cross the halves:
    // 0xFFFFFFFFFFFFFFFF + 1 must give 1 << 64, and 0 - 1 must wrap to all ones.
    const std::vector<Native> values = {
        0, 1, 2, 3, 100, 0xFFFFFFFFu, 0x100000000u, 0xFFFFFFFFFFFFFFFFu, Native{1} << 64, (Native{1} << 64) + 7,
        Native{0x123456789ABCDEFu} << 40, ~Native{0}, ~Native{0} - 12345, Native{3} << 126, Native{0xDEADBEEF} * 0xFEEDFACECAFEu,
    };
    for (const Native a : values) {
        // Counts 0 and 64 matter most: shifting a 64-bit half by 64 is undefined, so two halves
        // need care there. 127 is the largest count the built-in type allows.
        for (int shift : {0, 1, 31, 32, 63, 64, 65, 100, 127})
            EXPECT_TRUE(native(ours(a) << shift) == a << shift && native(ours(a) >> shift) == a >> shift) << shift;
        for (const Native b : values) {
            EXPECT_TRUE(native(ours(a) + ours(b)) == a + b);
            EXPECT_TRUE(native(ours(a) - ours(b)) == a - b);
            EXPECT_TRUE(native(ours(a) * ours(b)) == a * b);
            EXPECT_TRUE(native(ours(a) & ours(b)) == (a & b) && native(ours(a) | ours(b)) == (a | b));
            EXPECT_EQ(ours(a) < ours(b), a < b);
            EXPECT_EQ(ours(a) == ours(b), a == b);
            // Division by zero is undefined for the built-in type, so there is no result to
            // compare with.
            if (b != 0) {
                EXPECT_TRUE(native(ours(a) / ours(b)) == a / b && native(ours(a) % ours(b)) == a % b);
            }
        }
    }
}
}  // namespace
#endif
