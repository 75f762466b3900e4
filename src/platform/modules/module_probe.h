// module_probe.h: finds out whether a plug-in module loads, and which exports it has, without
// risking the caller: the module is loaded in a child process that is given a time limit.
//
//     ModuleProbe probe = ProbeModule("plugins\\cube.dll", {"InitDLL", "ExecuteDLL"});
//     if (probe.outcome == ModuleProbe::Outcome::Loaded) ... probe.exports ...
//     else std::cout << probe.error;   // the loader's reason, "crashed ...", "hung ..."
//
// Loading runs the module's own initialisation (its constructors), which may crash or never
// return; the child takes that, and a child still busy at the time limit is killed and reported
// as hung. The module is opened with OpenModule and its exports looked up with ModuleSymbol
// (module_loader.h), exactly as the player does, so a name that a library it links exports does
// not count. No export is ever called but `describeExport`, when named: a function of the form
// `const char* name(void)` whose text, when the module has it, the child hands back (a plug-in's
// description of its lines); on Windows, where the module is only mapped, it is never called.
// Whatever the module prints goes nowhere.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct ModuleProbe {
    enum class Outcome { Loaded, NotLoaded, Crashed, Hung };

    std::string path;   // the file the written name resolves to (FindModule, module_loader.h)
    bool found = false;  // a file is there under one of the two paths
    bool caseDiffers = false;  // found only by ignoring case, which only some systems do
    Outcome outcome = Outcome::NotLoaded;
    std::string error;  // why it did not load; empty when it loaded
    std::vector<std::string> exports;  // of those asked for, the ones the module itself has, in that order
    // The functions the module itself exports that were not asked for (at most 256, in its
    // table's order), so that a name spelt nearly as one asked for can be pointed out; empty on
    // Windows, which maps the module without its table being listed.
    std::vector<std::string> otherExports;
    bool described = false;    // it has describeExport, which returned a text
    std::string description;   // that text
};

ModuleProbe ProbeModule(std::string_view writtenName, const std::vector<std::string>& exportNames,
                        int timeLimitMs = 10000, const char* describeExport = nullptr);
