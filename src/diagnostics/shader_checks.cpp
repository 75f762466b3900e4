// The shader plug-in's lines, read as it reads them: each line, its shader file, the images the
// file names, and the shader compiled where a compiler is handed in.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "examples/plugins/shader/channel_image.h"
#include "diagnostics/checks.h"
#include "platform/modules/module_loader.h"
#include "examples/plugins/shader/shader_file.h"
#include "examples/plugins/shader/shader_line.h"
#include "examples/plugins/shader/shader_source.h"

namespace {
constexpr const char* kShaderPluginFile = "shader.so";

bool isShaderPlugin(std::string_view name) {
    namespace fs = std::filesystem;
    if (fs::path(ModuleLoadPath(name)).filename() == kShaderPluginFile) return true;
    const std::string retry = ModuleRetryPath(name);
    return !retry.empty() && fs::path(retry).filename() == kShaderPluginFile;
}

// What ExecuteDLL receives for a compiled line: the text after its first blank, with
// ",scene,layer" joined to the line first.
std::string executeText(const DemoReport& report, const PluginLine& sent) {
    const TFX& effect = report.model.Scenes[static_cast<size_t>(sent.scene)]->Layers[static_cast<size_t>(sent.layer)]->Effect;
    const std::string joined = std::string(effect.CompiledStack.Items()[static_cast<size_t>(sent.compiled)]) + "," +
                               std::to_string(sent.scene) + "," + std::to_string(sent.layer);
    const size_t blank = joined.find(' ');
    return blank == std::string::npos ? std::string() : joined.substr(blank + 1);
}

class ShaderCheck {
public:
    ShaderCheck(DemoReport& report, const InspectOptions& options) : report_(report), options_(options) {}

    void line(const PluginLine& sent) {
        ShaderLine parsed;
        const std::string text = executeText(report_, sent);
        if (!ParseShaderLine(text.c_str(), parsed)) {
            // Shown as the author wrote it, without the ",scene,layer" the player joins to it.
            const std::string suffix = "," + std::to_string(sent.scene) + "," + std::to_string(sent.layer);
            warn(sent.line, "the shader plug-in draws nothing for '" + text.substr(0, text.size() - suffix.size()) +
                                "': it reads a file name, then numbers or 'blend' separated by commas or blanks");
            return;
        }
        // Each file once, its problems at the first line that names it.
        if (!checked_.insert(parsed.file).second) return;
        file(parsed.file, sent.line);
    }

private:
    void warn(int32_t line, std::string message) { report_.add(Problem::Severity::Warning, line, std::move(message)); }

    void file(const std::string& path, int32_t line) {
        report_.shaderFiles.push_back(path);
        std::string text, why;
        if (!ReadShaderFile(path, text, why)) {
            warn(line, path + ": " + why + "; the line draws nothing");
            return;
        }
        ChannelImage channels[kChannels];
        ReadChannelComments(text, channels);
        for (int i = 0; i < kChannels; ++i) {
            if (channels[i].path.empty()) continue;
            report_.shaderFiles.push_back(channels[i].path);
            if (DecodeChannelImage(channels[i].path, 0, &why).rgba) continue;
            warn(line, path + ":" + std::to_string(channels[i].line) + ": iChannel" + std::to_string(i) + ": cannot load " +
                           channels[i].path + ": " + why + "; the channel is black");
        }
        compile(path, text, line);
    }

    void compile(const std::string& path, const std::string& text, int32_t line) {
        if (!unavailable_.empty()) return;
        const ShaderCompile result =
            options_.compileShader ? options_.compileShader(path, text) : ShaderCompile::Unavailable("no shader compiler at hand");
        if (!result.unavailable.empty()) {
            unavailable_ = result.unavailable;
            report_.notes.push_back("shaders are not compiled: " + unavailable_ + "; their files and images are checked");
            return;
        }
        if (result.compiles) return;
        const std::vector<std::string>& m = result.messages;
        // "file: does not compile:" heads the log's lines; each is a problem of its own.
        const bool headed = m.size() >= 2 && !m[0].empty() && m[0].back() == ':';
        if (m.empty()) warn(line, path + ": does not compile (the compiler gives no reason)");
        for (size_t i = headed ? 1 : 0; i < m.size(); ++i) warn(line, headed ? m[0] + " " + m[i] : m[i]);
    }

    DemoReport& report_;
    const InspectOptions& options_;
    std::set<std::string> checked_;
    std::string unavailable_;
};
}  // namespace

void CheckShaders(DemoReport& report, const InspectOptions& options) {
    if (!report.compiled) return;  // past an input error the lines say nothing sure
    ShaderCheck check(report, options);
    // Asked once a plug-in, not once a line: a large demo has millions of lines and few plug-ins.
    std::vector<bool> shaderPlugin(report.plugins.size());
    for (size_t p = 0; p < report.plugins.size(); ++p) shaderPlugin[p] = isShaderPlugin(report.plugins[p].name);
    for (const PluginLine& sent : report.pluginLines)
        if (shaderPlugin[static_cast<size_t>(sent.plugin)]) check.line(sent);
}
