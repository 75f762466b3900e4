// A system message's placeholders filled: the file where "%1" stands, nothing of an insert left.
#include "platform/modules/system_message.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

TEST(SystemMessage, PlaceholdersAreFilledOrLeftOutNeverShown) {
    // Only %1 has a value, so other numbers become "(unknown)"; "%12" is read as twelve, not as %1
    // and a 2. A format between exclamation marks is dropped, and an unclosed one takes the rest
    // of the text with it. "%0" ends the message there, and a lone '%' at the end stays.
    const std::tuple<const char*, const char*> cases[] = {
        {"Bad EXE format for %1.\r\n", "Bad EXE format for plugins/fade.dll.\r\n"},
        {"%1 is not a valid Win32 application.", "plugins/fade.dll is not a valid Win32 application."},
        {"The procedure entry point %1!s! could not be located in %2!s!.",
         "The procedure entry point plugins/fade.dll could not be located in (unknown)."},
        {"line%none", "line one"},
        {"100%% sure%0 and never this", "100% sure"},
        {"%12 and %3", "(unknown) and (unknown)"},
        {"ends in %", "ends in %"},
        {"an insert %1!unterminated", "an insert plugins/fade.dll"},
        {"no inserts", "no inserts"},
    };
    for (const auto& [message, filled] : cases) EXPECT_EQ(FillMessageInserts(message, "plugins/fade.dll"), filled) << message;
}

}  // namespace
