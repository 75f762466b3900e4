// uint128.h: an unsigned 128-bit integer for targets whose compiler has none (32-bit x86), with
// the operations exact rounding code needs; Wide128 is the compiler's own type where it exists.
//
//     Wide128 scaled = Wide128{numerator} << 70;
//     uint64_t low = static_cast<uint64_t>(scaled / denominator);
#pragma once

#include <cstdint>

// Holds a number as two 64-bit halves, and its arithmetic wraps modulo 2^128, as built-in unsigned
// types do. Shifts, addition, subtraction and multiplication each work out what crosses from the
// low half into the high one. Division and remainder both run divide, which is built from the
// shifts, the comparison and the subtraction, so a change to any of those reaches them too.
class UInt128 {
public:
    constexpr UInt128(uint64_t low = 0) : high_(0), low_(low) {}  // NOLINT: converts like the built-in type
    constexpr UInt128(uint64_t high, uint64_t low) : high_(high), low_(low) {}

    constexpr explicit operator uint64_t() const { return low_; }
    constexpr explicit operator int64_t() const { return static_cast<int64_t>(low_); }
    constexpr explicit operator uint32_t() const { return static_cast<uint32_t>(low_); }
    constexpr explicit operator bool() const { return high_ != 0 || low_ != 0; }

    friend constexpr bool operator==(UInt128 a, UInt128 b) { return a.high_ == b.high_ && a.low_ == b.low_; }
    friend constexpr bool operator<(UInt128 a, UInt128 b) { return a.high_ != b.high_ ? a.high_ < b.high_ : a.low_ < b.low_; }
    friend constexpr bool operator>(UInt128 a, UInt128 b) { return b < a; }

    friend constexpr UInt128 operator<<(UInt128 a, int n) {
        // Zero must leave here: the last line would otherwise shift a 64-bit half by 64 - 0 = 64,
        // which C++ leaves undefined. The test for 64 and up guards the same limit.
        if (n <= 0) return a;
        if (n >= 128) return {};
        if (n >= 64) return {a.low_ << (n - 64), 0};
        return {(a.high_ << n) | (a.low_ >> (64 - n)), a.low_ << n};
    }
    friend constexpr UInt128 operator>>(UInt128 a, int n) {
        if (n <= 0) return a;
        if (n >= 128) return {};
        if (n >= 64) return {0, a.high_ >> (n - 64)};
        return {a.high_ >> n, (a.low_ >> n) | (a.high_ << (64 - n))};
    }
    friend constexpr UInt128 operator&(UInt128 a, UInt128 b) { return {a.high_ & b.high_, a.low_ & b.low_}; }
    friend constexpr UInt128 operator|(UInt128 a, UInt128 b) { return {a.high_ | b.high_, a.low_ | b.low_}; }
    friend constexpr UInt128 operator+(UInt128 a, UInt128 b) {
        const uint64_t low = a.low_ + b.low_;
        // An unsigned sum that wrapped is smaller than either operand: 2^64 - 1 plus 1 gives low
        // 0, so 1 carries into the high half.
        return {a.high_ + b.high_ + (low < a.low_ ? 1 : 0), low};
    }
    friend constexpr UInt128 operator-(UInt128 a, UInt128 b) {
        return {a.high_ - b.high_ - (a.low_ < b.low_ ? 1 : 0), a.low_ - b.low_};
    }
    // The low 128 bits of the product, from 32-bit pieces.
    friend constexpr UInt128 operator*(UInt128 a, UInt128 b) {
        const uint64_t a0 = a.low_ & 0xFFFFFFFFu, a1 = a.low_ >> 32, b0 = b.low_ & 0xFFFFFFFFu, b1 = b.low_ >> 32;
        const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
        // Three terms below 2^32 cannot overflow 64 bits; what exceeds 32 bits is carried into
        // high below. For (2^64 - 1) squared, middle is 0xFFFFFFFE + 1 + 1 = 2^32, so it carries
        // 1.
        const uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
        const uint64_t low = (middle << 32) | (p00 & 0xFFFFFFFFu);
        // The product of the two high halves would start at bit 128, so it is left out.
        const uint64_t high = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32) + a.high_ * b.low_ + a.low_ * b.high_;
        return {high, low};
    }
    // Long division, one bit a step.
    friend constexpr void divide(UInt128 a, UInt128 b, UInt128& quotient, UInt128& remainder) {
        // a and b are copies, so the results may be written over the caller's own operands.
        quotient = {};
        remainder = {};
        for (int bit = 127; bit >= 0; --bit) {
            // Brings down the next bit of a, highest first. For 7 / 2 the remainder goes 1, then 3
            // less 2, then 3 less 2 again, which sets quotient bits 1 and 0: 3, remainder 1.
            remainder = (remainder << 1) | ((a >> bit) & 1);
            if (!(remainder < b)) {
                remainder = remainder - b;
                quotient = quotient | (UInt128{1} << bit);
            }
        }
    }
    friend constexpr UInt128 operator/(UInt128 a, UInt128 b) {
        UInt128 q, r;
        divide(a, b, q, r);
        return q;
    }
    friend constexpr UInt128 operator%(UInt128 a, UInt128 b) {
        UInt128 q, r;
        divide(a, b, q, r);
        return r;
    }
    UInt128& operator++() { return *this = *this + 1; }

private:
    uint64_t high_, low_;
};

#if defined(__SIZEOF_INT128__)
// __extension__ keeps pedantic builds from warning about a type outside ISO C++.
__extension__ typedef unsigned __int128 Wide128;
#else
using Wide128 = UInt128;
#endif
