#include "platform/files/find_file.h"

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
