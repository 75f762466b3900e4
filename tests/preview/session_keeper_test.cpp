// What the preview's parent keeps between runs: the report's lines for the red band, and the
// plug-ins left out, taken back one by one.
#include <gtest/gtest.h>

#include <cstring>

#include "programs/preview/session_keeper.h"

namespace {

TEST(KeptSession, TheReportShowsWithoutTheProgramsNameAndTheLeftOutAreTakenBackByName) {
    KeptSession kept;
    const char report[] = "vantor2-preview: plug-in 'a b' crashed in ExecuteDLL\n"
                          "vantor2-preview:   text 'x: y'\n"
                          "vantor2-preview:   SIGSEGV (invalid memory access) at address 0x0";
    std::memcpy(kept.report, report, sizeof report - 1);
    kept.reportSize = sizeof report - 1;
    EXPECT_EQ(kept.reportLines(), (std::vector<std::string>{"plug-in 'a b' crashed in ExecuteDLL", "  text 'x: y'",
                                                            "  SIGSEGV (invalid memory access) at address 0x0"}));

    for (const char* name : {"one", "two", "three"}) std::strcpy(kept.leftOut[kept.leftOutCount++], name);
    kept.takeBack("two");
    EXPECT_EQ(kept.leftOutNames(), (std::vector<std::string>{"one", "three"}));
    kept.takeBack("nobody");
    kept.takeBack("three");
    EXPECT_EQ(kept.leftOutNames(), std::vector<std::string>{"one"});
}

}  // namespace
