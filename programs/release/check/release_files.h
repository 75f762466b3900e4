// release_files.h: the files of a release folder, and the names a demo writes looked up in it.
// Internal to the release check.
//
//     ReleaseFiles files("/tmp/x/demo-win64");
//     const NameMatch m = files.find("plugins\\UP.DLL");  // CaseOnly, m.actual "plugins/up.dll"
//
// Names are relative to the folder, with "/" or "\" between their parts and an optional
// leading "./". A name that matches no file exactly is looked for with its case ignored, as
// Windows finds it and the Linux player does (platform/files/find_file.h); such a match works
// only where names ignore case. Symbolic links count as what they point to; nothing outside the
// folder is listed or found.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct NameMatch {
    enum class Kind { Exact, CaseOnly, Missing };
    Kind kind = Kind::Missing;
    std::string actual;  // the file's own name, relative to the folder; empty when missing
};

struct ReleaseFile {
    std::string path;  // relative to the folder, "/" between its parts
    uint64_t size = 0;
};

class ReleaseFiles {
public:
    explicit ReleaseFiles(const std::string& folder);

    const std::string& folder() const { return folder_; }
    const std::vector<ReleaseFile>& files() const { return files_; }  // every regular file, sorted
    uint64_t totalSize() const;
    NameMatch find(std::string_view name) const;
    // The name as the folder's files are listed: "/" separators, no "./" or empty parts.
    static std::string normalized(std::string_view name);

private:
    std::string folder_;
    std::vector<ReleaseFile> files_;
};
