/*
 * Follows the /proc/self/exe link and drops the file name; a failed read gives an empty path.
 */
#include "platform/process/executable_folder.h"

#include <system_error>

std::filesystem::path ExecutableFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}
