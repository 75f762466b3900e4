/*
 * Walks a model from its header through scenes, blocks, layers and variables to the string lists,
 * writing each in stored order to one string. Two local lambdas do the formatting: one quotes and
 * shortens a text, the other writes a named list through it. Order counts, so the same items in
 * another order give a different description.
 */
#include "model_text.h"

#include <functional>
#include <sstream>

std::string DescribeModel(const DemoModel& model) {
    std::ostringstream out;
    auto text = [&](std::string_view s) {
        // A text of 64 bytes is printed whole. One of 65 shows its first 32 bytes, and the size
        // and hash then reveal a difference further on.
        if (s.size() <= 64)
            out << '"' << s << "\" ";
        else
            out << '"' << s.substr(0, 32) << "...\" (" << s.size() << " bytes, " << std::hash<std::string_view>{}(s) << ") ";
    };
    auto list = [&](const char* name, const TStringCollection& c) {
        // The count comes from Count() and the texts from Items(), so a disagreement between the
        // two would show in the output.
        out << "  " << name << " " << c.Count() << ": ";
        for (const std::string_view item : c.Items()) text(item);
        out << '\n';
    };
    // Pointers let the loop visit the header texts in a fixed order without copying them.
    for (const std::string* h : {&model.HeaderText1, &model.MusicFile, &model.LoadingMusicFile, &model.LoadingText,
                                 &model.HeaderText5})
        text(*h);
    out << "\nscenes in the file: " << model.FileSceneCount << '\n';
    for (const auto& scene : model.Scenes) {
        out << "scene ";
        text(scene->Name.view());
        for (const RDemoBlock& b : scene->Blocks) out << b.BlockStart << ".." << b.BlockEnd << ' ';
        out << '\n';
        for (const auto& layer : scene->Layers) {
            const TFX& fx = layer->Effect;
            out << " layer ";
            text(layer->Name.view());
            out << (fx.Compiled() ? "compiled" : "not compiled") << ", variables " << fx.Variables.Count() << '\n';
            for (const RVariable& v : fx.Variables.Variables) {
                out << "  " << v.FlagA << v.FlagB << ' ' << int{v.LastIndex} << ' ';
                text(v.Name.view());
                for (const CompactString& value : v.Values) text(value.view());
                for (const CompactString& aux : v.AuxTexts) text(aux.view());
                out << '\n';
            }
            list("main", fx.MainStack);
            list("plugins", fx.Plugins);
            list("loading", fx.LoadingStack);
            list("compiled", fx.CompiledStack);
        }
    }
    return out.str();
}
