// docs/plugins.md against the shipped plug-ins: every one describes itself in a text that reads,
// and the page lists each one's lines exactly as its description gives them.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <fstream>

#include "plugins/description/plugin_description.h"
#include "tests/docs/doc_blocks.h"
#include "vantor2_plugin.h"

namespace {
// The example plug-ins in the order the page lists them.
const char* const kShipped[] = {"gradient", "stars", "box", "text", "fade", "shader"};

std::string describedBy(const std::string& file) {
    void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        ADD_FAILURE() << dlerror();
        return {};
    }
    const auto describe = reinterpret_cast<Vantor2Describe>(dlsym(module, "DescribeDLL"));
    if (!describe) {
        ADD_FAILURE() << file << " has no DescribeDLL";
        return {};
    }
    return describe();  // a constant of the module, which stays loaded
}

TEST(PluginsDoc, ListsEachShippedPluginsLinesAsItsDescriptionGivesThem) {
    std::string expected;
    for (const char* name : kShipped) {
        SCOPED_TRACE(name);
        PluginDescription d;
        std::string why;
        ASSERT_TRUE(ParsePluginDescription(describedBy(std::string(EXAMPLE_PLUGIN_DIR "/") + name + ".so"), d, &why)) << why;
        if (!expected.empty()) expected += "\n";
        expected += DescriptionForAuthors(std::string("plugins/") + name + ".so", d);
    }
    const std::string written = MarkedBlock(ReadDocument(PLUGINS_DOC), "plugin lines");
    if (written != expected) {
        // The block as it should read, to paste over the page's.
        std::ofstream(GENERATED_BLOCK) << expected;
        FAIL() << "docs/plugins.md's block after <!-- plugin lines --> differs from the plug-ins' descriptions; the "
                  "block they give is in " GENERATED_BLOCK ":\n"
               << expected;
    }
}
}  // namespace
