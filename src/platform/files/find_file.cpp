#include "platform/files/find_file.h"

#include <filesystem>
#include <system_error>

#include "vantor2_files.h"

FoundFile FindFile(std::string_view written, std::string_view folder) {
    FoundFile file;
    const std::string name(written);
    file.path = name;
    for (char& c : file.path)
        if (c == '\\') c = '/';
    // A name cut by a NUL byte names some other file: nothing is found under it.
    if (name.find('\0') != std::string::npos) return file;
    const std::string in(folder);
    std::string found(name.size() + 1, '\0');
    const vantor2_found how = vantor2_find_file(in.c_str(), name.c_str(), found.data(), found.size());
    if (how == VANTOR2_NOT_FOUND) return file;
    found.resize(name.size());
    file.path = std::move(found);
    file.found = true;
    file.caseDiffers = how == VANTOR2_FOUND_BY_CASE;
    return file;
}

std::vector<std::string> FileNamesBeside(std::string_view written) {
    namespace fs = std::filesystem;
    std::string path(written);
    for (char& c : path)
        if (c == '\\') c = '/';
    const fs::path folder = fs::path(path).parent_path();
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error)) names.push_back(it->path().filename().string());
    return names;
}
