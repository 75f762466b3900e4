// release_info.h: the plain-text file a release carries beside its player, README.txt: the
// demo's title and notes, what runs and how, the keys and the display choices.
#pragma once

#include <string>

#include "programs/release/release_demo.h"
#include "programs/release/release_kit.h"

// LF line ends; the caller writes CRLF for Windows.
std::string releaseInfoText(const ReleaseDemo& demo, ReleaseTarget target, const std::string& version);
