// executable_folder.h: the folder that holds the running program's executable.
//
//     const std::filesystem::path folder = ExecutableFolder();  // "/opt/demo", "C:\demo"
//
// An absolute path in the system's own form, links resolved; empty when the system does not say.
#pragma once

#include <filesystem>

std::filesystem::path ExecutableFolder();
