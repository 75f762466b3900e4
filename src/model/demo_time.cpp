// The demo time conversions; computed explicitly, so no rounding mode a plug-in sets matters.
#include "model/demo_time.h"

int32_t HundredthsFromMilliseconds(int32_t milliseconds) {
    int32_t quotient = milliseconds / 10;  // towards zero
    const int32_t remainder = milliseconds % 10;
    const bool odd = quotient % 2 != 0;
    if (remainder > 5 || (remainder == 5 && odd)) ++quotient;
    if (remainder < -5 || (remainder == -5 && odd)) --quotient;
    return quotient;
}

int32_t BlockBoundToMilliseconds(int32_t hundredths) {
    const int64_t ms = int64_t{hundredths} * 10;
    if (ms > INT32_MAX) return INT32_MAX;
    if (ms < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(ms);
}
