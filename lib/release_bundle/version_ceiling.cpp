// The ceiling check: every symbol version a file needs from a versioned runtime library, against
// the newest version the desktop's library has.
#include <algorithm>
#include <charconv>
#include <optional>

#include "lib/release_bundle/release_bundle.h"

namespace {

// "2.35" as {2, 35}; nothing when the text is not dotted decimal numbers.
std::optional<std::vector<int>> versionNumber(std::string_view text) {
    std::vector<int> parts;
    while (!text.empty()) {
        int part = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), part);
        if (error != std::errc() || end == text.data()) return std::nullopt;
        parts.push_back(part);
        text.remove_prefix(static_cast<size_t>(end - text.data()));
        if (text.empty()) break;
        if (text.front() != '.' || text.size() == 1) return std::nullopt;
        text.remove_prefix(1);
    }
    if (parts.empty()) return std::nullopt;
    return parts;
}

}  // namespace

std::optional<std::string> ceilingProblem(std::string_view version) {
    for (const VersionCeiling& ceiling : versionCeilings()) {
        if (!version.starts_with(ceiling.family)) continue;
        const auto number = versionNumber(version.substr(ceiling.family.size()));
        const std::string limit = std::string(ceiling.family) + std::string(ceiling.highest);
        if (!number) {
            // CXXABI_TM_1 and the like are names of their own, older than any ceiling; the C
            // library's named versions are private or newer than the ceiling.
            if (ceiling.family == "GLIBC_") return "not a numbered version up to " + limit;
            return std::nullopt;
        }
        // Zero-padding compares 2.35 and 2.35.0 as equal.
        std::vector<int> have = *number, most = *versionNumber(ceiling.highest);
        have.resize(std::max(have.size(), most.size()));
        most.resize(have.size());
        if (have > most) return "above " + limit;
        return std::nullopt;
    }
    return std::nullopt;
}

std::string VersionFinding::text() const {
    std::string what = symbol.empty() ? "version " + version : symbol + "@" + version;
    return file.string() + ": needs " + what + " from " + library + ", " + ceilingProblem(version).value_or("within the ceiling");
}

std::vector<VersionFinding> findVersionsAboveCeiling(const std::vector<std::filesystem::path>& files) {
    std::vector<VersionFinding> findings;
    for (const auto& file : files) {
        for (const BinaryVersionNeed& need : readElfDynamic(file).versionNeeds) {
            if (!ceilingProblem(need.version)) continue;
            if (need.symbols.empty()) findings.push_back({file, need.library, need.version, {}});
            for (const std::string& symbol : need.symbols)
                findings.push_back({file, need.library, need.version, symbol});
        }
    }
    return findings;
}
