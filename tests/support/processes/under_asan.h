// under_asan.h: defines VANTOR_UNDER_ASAN when the test is built with AddressSanitizer, whose
// own allocator and shadow memory make heap and peak-memory figures mean something else.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define VANTOR_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTOR_UNDER_ASAN 1
#endif
#endif
