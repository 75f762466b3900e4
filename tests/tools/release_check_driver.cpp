// A test-only driver: runReleaseCheck with this program's arguments, as the release tool's
// "check" command hands them over.
#include <string>
#include <vector>

#include "programs/release/check/release_check.h"

int main(int argc, char** argv) { return runReleaseCheck(std::vector<std::string>(argv + 1, argv + argc)); }
