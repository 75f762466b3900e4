// The shader plug-in's lines, read as it reads them: each line, its shader file, the images the
// file names, and the shader compiled where a compiler is handed in.
#include <regex>
#include <set>
#include <string>
#include <utility>

#include "common/closest_name.h"
#include "examples/plugins/shader/channel_image.h"
#include "examples/plugins/shader/shader_file.h"
#include "examples/plugins/shader/shader_line.h"
#include "examples/plugins/shader/shader_source.h"
#include "examples/plugins/shader/shader_text.h"
#include "lib/shader_compile/shader_compile.h"
#include "platform/files/find_file.h"

namespace {
// "; did you mean data/plasma.frag?" for a shader file that is not there: the closest name in the
// folder it points into, written with the author's folder.
std::string fileSuggestion(const std::string& written) {
    if (FindNamedFile(written).found) return "";  // there, but unreadable: no other name helps
    const size_t slash = written.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? "" : written.substr(0, slash + 1);
    const std::string closest = ClosestName(written.substr(folder.size()), FileNamesBeside(written));
    return closest.empty() ? "" : "; did you mean " + folder + closest + "?";
}

class ShaderCheck {
public:
    ShaderCheck(const ShaderCompiler& compiler, const PluginLineDemo& demo, PluginLineFindings& found)
        : compiler_(compiler), demo_(demo), found_(found) {}

    void line(const PluginLineText& sent) {
        ShaderLine parsed;
        const std::string text(sent.text);
        if (!ParseShaderLine(text.c_str(), parsed)) {
            // Shown as the author wrote it, without the ",scene,layer" the player joins to it.
            warn(sent.line, "the shader plug-in draws nothing for '" + std::string(sent.written) +
                                "': it reads a file name, then numbers or 'blend' separated by commas or blanks");
            return;
        }
        // Each file once, its problems at the first line that names it.
        if (!checked_.insert(parsed.file).second) return;
        file(parsed.file, sent.line);
    }

private:
    void warn(int32_t line, std::string message) { found_.problems.push_back({Problem::Severity::Warning, line, std::move(message)}); }

    // Notes a file the line names, as the plug-in finds it.
    void named(const std::string& name, int32_t line) {
        const std::string written = SplitShaderName(name).file;  // a merged file's part is that file
        const NamedFile file = FindNamedFile(written);
        const bool before = !namedFiles_.insert(file.path).second;
        if (before && !SplitShaderName(name).part.empty()) return;  // a merged file, named by another of its parts
        found_.files.push_back(file.path);
        if (file.caseDiffers && warnedByCase_.insert(written).second)
            found_.foundByCase.push_back({line, written, file.path});
    }

    void file(const std::string& path, int32_t line) {
        named(path, line);
        std::string text, why;
        if (!ReadShaderFile(path, text, why)) {
            warn(line, path + ": " + why + "; the line draws nothing" + fileSuggestion(path));
            return;
        }
        shader(path, text, line);
    }

    // A shader file's channels, the passes it reads (each checked as a shader of its own, its
    // problems at the line that draws the first shader reading it) and its compilation.
    void shader(const std::string& path, const std::string& text, int32_t line) {
        ChannelImage channels[kChannels];
        const ShaderText parts = ReadShaderText(path, text);
        ReadChannelComments(parts.own, channels, parts.merged);
        std::string why;
        for (int i = 0; i < kChannels; ++i) {
            const ChannelImage& c = channels[i];
            const std::string place =
                SplitShaderName(path).file + ":" + std::to_string(c.line) + ": iChannel" + std::to_string(i) + ": ";
            if (!c.buffer.empty()) {
                if (!checked_.insert(c.buffer).second) continue;  // itself, or a pass checked before
                named(c.buffer, line);
                std::string passText;
                if (!ReadShaderFile(c.buffer, passText, why)) {
                    warn(line, place + "buffer " + c.buffer + ": " + why + "; the channel is black");
                    continue;
                }
                if (const std::string missing = ReadShaderText(c.buffer, passText).error;
                    !SplitShaderName(c.buffer).part.empty() && !missing.empty()) {
                    warn(line, place + "buffer " + c.buffer + ": " + missing + "; the channel is black");  // a part not there
                    continue;
                }
                shader(c.buffer, passText, line);
                continue;
            }
            for (const std::string& face : c.cube) {
                named(face, line);
                if (DecodeChannelImage(face, 0, &why).rgba) continue;
                warn(line, place + "cannot load the cube map " + face + ": " + why + "; the channel is black");
            }
            if (c.music && !demo_.music && !toldNoMusic_) {
                toldNoMusic_ = true;  // once for the demo: every such channel is silent for the same reason
                warn(line, place + "music: the demo has no music; the channel is silence");
            }
            if (c.cube.size() > 1 && c.cube.size() != 6)
                warn(line, place + "a cube map takes one image of six faces side by side or six images, not " +
                               std::to_string(c.cube.size()) + "; the channel is black");
            if (c.path.empty()) continue;  // black, the keyboard or a cube map
            named(c.path, line);
            if (DecodeChannelImage(c.path, 0, &why).rgba) continue;
            warn(line, place + "cannot load " + c.path + ": " + why + "; the channel is black");
        }
        unbound(path, parts, channels, line);
        compile(path, text, line);
    }

    // A channel the code reads (its includes and common part too) that no comment line fills.
    void unbound(const std::string& path, const ShaderText& parts, const ChannelImage (&channels)[kChannels], int32_t line) {
        const std::string code = WithoutComments(parts.text);
        for (int i = 0; i < kChannels; ++i) {
            const ChannelImage& c = channels[i];
            if (!c.path.empty() || c.keyboard || c.music || !c.buffer.empty() || !c.cube.empty()) continue;
            const std::string name = "iChannel" + std::to_string(i);
            if (!std::regex_search(code, std::regex("\\b" + name + "\\b"))) continue;
            warn(line, path + ": reads " + name + ", which no '// " + name + ": ...' line at the top fills; it samples black");
        }
    }

    void compile(const std::string& path, const std::string& text, int32_t line) {
        if (!unavailable_.empty()) return;
        const ShaderCompile result = compiler_ ? compiler_(path, text) : ShaderCompile::notAvailable("no shader compiler at hand");
        if (!result.unavailable.empty()) {
            unavailable_ = result.unavailable;
            found_.notes.push_back("shaders are not compiled: " + unavailable_ + "; their files and images are checked");
            return;
        }
        if (result.compiles) return;
        const std::vector<std::string>& m = result.messages;
        // "file: does not compile:" heads the log's lines; each is a problem of its own.
        const bool headed = m.size() >= 2 && !m[0].empty() && m[0].back() == ':';
        if (m.empty()) warn(line, path + ": does not compile (the compiler gives no reason)");
        for (size_t i = headed ? 1 : 0; i < m.size(); ++i) warn(line, headed ? m[0] + " " + m[i] : m[i]);
    }

    const ShaderCompiler& compiler_;
    const PluginLineDemo& demo_;
    PluginLineFindings& found_;
    bool toldNoMusic_ = false;
    std::set<std::string> checked_;
    std::set<std::string> namedFiles_;
    std::set<std::string> warnedByCase_;  // an image several shaders name is warned about once
    std::string unavailable_;
};
}  // namespace

PluginLineCheck ShaderLineCheck(ShaderCompiler compiler) {
    PluginLineCheck check;
    check.pluginFile = kShaderPluginFile;
    check.check = [compiler = std::move(compiler)](std::span<const PluginLineText> lines, const PluginLineDemo& demo,
                                                   PluginLineFindings& found) {
        ShaderCheck shaders(compiler, demo, found);
        for (const PluginLineText& line : lines) shaders.line(line);
    };
    return check;
}
