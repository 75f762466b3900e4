// release-bundle: the Linux release's libraries from the command line.
//     release-bundle libs DEST EXECUTABLE [PLUGIN...]   copies what must travel into DEST (one line
//                                                       each), then checks all of them
//     release-bundle check FILE...                      checks the files
// Every symbol version above the desktop's ceiling is one line on standard error. Exit status 0,
// 1 when a version is above the ceiling, 2 for an error (a file that is no ELF file, a library
// found nowhere).
#include <cstdio>
#include <exception>
#include <string_view>

#include "lib/release_bundle/release_bundle.h"

namespace {

int report(const std::vector<std::filesystem::path>& files) {
    const auto findings = findVersionsAboveCeiling(files);
    for (const VersionFinding& finding : findings) std::fprintf(stderr, "release-bundle: %s\n", finding.text().c_str());
    return findings.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view command = argc > 1 ? argv[1] : "";
    try {
        if (command == "libs" && argc >= 4) {
            BundleDesc desc;
            desc.destination = argv[2];
            desc.executable = argv[3];
            for (int i = 4; i < argc; ++i) desc.plugins.emplace_back(argv[i]);
            const BundleResult bundle = bundleLibraries(desc);
            for (const BundledLibrary& library : bundle.copied)
                std::printf("%s <- %s (needed by %s)\n", library.name.c_str(), library.source.c_str(),
                            library.neededBy.c_str());
            return report(bundle.checkedFiles(desc));
        }
        if (command == "check" && argc >= 3) return report({argv + 2, argv + argc});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "release-bundle: %s\n", e.what());
        return 2;
    }
    std::fprintf(stderr, "usage: release-bundle libs DEST EXECUTABLE [PLUGIN...]\n"
                         "       release-bundle check FILE...\n");
    return 2;
}
