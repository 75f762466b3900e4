// loaded_plugin.h: one example plug-in, loaded fresh for a test.
//
//     LoadedPlugin fade("fade.so");    // a private copy: no state left over from other tests
//     fade.blockInfo("0,10000,500");
//     fade.execute("0,0,0,1000,0,0,0");
//
// Each load opens its own copy of the built library, so the plug-in starts as the player's first
// call would find it. A missing export is simply not called, as in the player.
#pragma once

#include <string>

#include "vantor2_plugin.h"

class LoadedPlugin {
public:
    explicit LoadedPlugin(const std::string& fileName);  // a file in the example plug-in folder

    void init(const char* text = "") const { call(init_, text); }
    void controller(const char* text) const { call(controller_, text); }
    void time(const char* text) const { call(time_, text); }
    void blockInfo(const char* text) const { call(block_, text); }
    void execute(const std::string& text) const { call(execute_, text.c_str()); }

private:
    // The player passes a buffer of its own, which plug-ins may write into.
    static void call(Vantor2Entry entry, const char* text);
    Vantor2Entry init_ = nullptr, controller_ = nullptr, time_ = nullptr, block_ = nullptr, execute_ = nullptr;
};
