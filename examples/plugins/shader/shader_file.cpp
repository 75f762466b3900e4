/*
 * Resolves the names that lines and shaders use to files on disk, and loads a shader's text whole.
 * ReadShaderFile drops a part marker, looks the file up and reads it; the part is not cut out
 * here, so all parts of a merged file yield the same text.
 */
#include "shader_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "vantor2_files.h"

NamedFile FindNamedFile(const std::string& written) {
    NamedFile file;
    // Only separators and case change: the written length holds what is found.
    std::string found(written.size() + 1, '\0');
    // A NUL would cut the C string short and look up a different name, so such a name counts as
    // not found.
    const vantor2_found how = written.find('\0') == std::string::npos
                                  ? vantor2_find_file(nullptr, written.c_str(), found.data(), found.size())
                                  : VANTOR2_NOT_FOUND;
    found.resize(written.size());
    file.path = std::move(found);
    if (how == VANTOR2_NOT_FOUND) {
        file.path = written;
        for (char& c : file.path)
            if (c == '\\') c = '/';
    }
    file.found = how != VANTOR2_NOT_FOUND;
    file.caseDiffers = how == VANTOR2_FOUND_BY_CASE;
    return file;
}

ShaderName SplitShaderName(const std::string& name) {
    static const char* const kParts[] = {"BufferA", "BufferB", "BufferC", "BufferD", "Image"};
    if (name.size() > 3 && name.back() == ']')
        for (const char* part : kParts) {
            const std::string suffix = std::string(" [") + part + "]";
            // "data/x.glsl [Image]" has 19 characters and its suffix 8, leaving the 11 of the
            // file. A name that is nothing but the suffix stays a file name.
            if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                return {name.substr(0, name.size() - suffix.size()), part};
        }
    return {name, ""};
}

std::string PartName(const std::string& file, const std::string& part) { return file + " [" + part + "]"; }

// Use the text only on true: after a failure it may hold part of the file.
bool ReadShaderFile(const std::string& path, std::string& text, std::string& why) {
    text.clear();
    FILE* f = std::fopen(FindNamedFile(SplitShaderName(path).file).path.c_str(), "rb");
    if (!f) {
        why = std::string("cannot read it: ") + std::strerror(errno);
        return false;
    }
    char buffer[65536];
    bool ok = true;
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) {
        text.append(buffer, n);
        // Checked after each block, so exactly 1048576 bytes still pass.
        if (static_cast<long>(text.size()) > kMaxShaderBytes) {
            why = "cannot read it: larger than " + std::to_string(kMaxShaderBytes) + " bytes";
            ok = false;
            break;
        }
    }
    // fread returns 0 both at the end and on an error; ferror tells them apart.
    if (ok && std::ferror(f)) {
        why = std::string("cannot read it: ") + std::strerror(errno);  // a folder, for instance
        ok = false;
    }
    std::fclose(f);
    if (ok && text.find('\0') != std::string::npos) {
        why = "holds a NUL byte, not a shader's text";
        ok = false;
    }
    return ok;
}
