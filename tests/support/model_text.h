// model_text.h: everything a DemoModel holds, as text, for tests that compare two models.
//
//     EXPECT_EQ(DescribeModel(fromSource), DescribeModel(fromFile));
//
// One item a line: the header, the scene count the file gave, each scene with its blocks, each
// layer with its compiled state, variables (the spare record included) and lists. Texts are
// quoted so that blanks show, and long ones stand in by their start, size and hash, so that a
// failure prints a readable difference.
#pragma once

#include <string>

#include "model/demo_model.h"

std::string DescribeModel(const DemoModel& model);
