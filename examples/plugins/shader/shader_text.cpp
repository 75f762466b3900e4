#include "shader_text.h"

#include <regex>
#include <set>

#include "shader_file.h"

namespace {
constexpr int kMostIncludes = 64;  // files in one shader: far more than any shader has

std::string withoutByteOrderMark(const std::string& text) {
    return text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? text.substr(3) : text;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// A message as one line whatever the names in it hold: control bytes as \xNN.
std::string oneLine(const std::string& message) {
    std::string out;
    for (const unsigned char c : message) {
        if (c >= 0x20 && c != 0x7f) {
            out += static_cast<char>(c);
            continue;
        }
        const char* hex = "0123456789abcdef";
        out += {'\\', 'x', hex[c >> 4], hex[c & 15]};
    }
    return out;
}

std::string trimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// The `// common: FILE` line among the comments at the top, or "".
std::string commonOf(const std::string& text, int& line) {
    for (const TopComment& top : ReadTopComments(text))
        if (top.comment.compare(0, 7, "common:") == 0) {
            line = top.line;
            return trimmed(top.comment.substr(7));
        }
    return "";
}

class Expander {
public:
    Expander(ShaderText& out, const ShaderFiles& files) : out_(out), files_(files) {}

    // Appends `text` of `file`, its includes put in; false once something cannot be read.
    bool add(const std::string& file, const std::string& text) {
        static const std::regex include(R"re(^\s*#\s*include\s+"([^"]+)"\s*$)re");
        size_t at = 0;
        for (int line = 1; at < text.size(); ++line) {
            size_t end = text.find('\n', at);
            const bool last = end == std::string::npos;
            if (last) end = text.size();
            std::string row = text.substr(at, end - at);
            at = end + 1;
            if (!row.empty() && row.back() == '\r') row.pop_back();
            std::smatch m;
            if (std::regex_match(row, m, include)) {
                if (!addFile(folderOf(file) + m[1].str(), file, line, "#include \"" + m[1].str() + "\"")) return false;
                continue;
            }
            out_.text += row + "\n";
            out_.lines.push_back({file, line});
        }
        return true;
    }

    // Appends a file named at `line` of `from`, unless it was put in before.
    bool addFile(const std::string& path, const std::string& from, int line, const std::string& what) {
        if (!seen_.insert(find(path)).second) return true;
        if (static_cast<int>(seen_.size()) > kMostIncludes) {
            out_.error = oneLine(from + ":" + std::to_string(line) + ": " + what + ": more than " + std::to_string(kMostIncludes) + " files");
            return false;
        }
        out_.files.push_back(path);  // watched, so that one made or mended later is read
        std::string text, why;
        if (!(files_.read ? files_.read(path, text, why) : ReadShaderFile(path, text, why))) {
            out_.error = oneLine(from + ":" + std::to_string(line) + ": " + what + ": " + why);
            return false;
        }
        return add(path, withoutByteOrderMark(text));
    }

    void seen(const std::string& path) { seen_.insert(find(path)); }

private:
    std::string find(const std::string& path) const { return (files_.find ? files_.find(path) : FindNamedFile(path)).path; }

    ShaderText& out_;
    const ShaderFiles& files_;
    std::set<std::string> seen_;
};
}  // namespace

std::vector<TopComment> ReadTopComments(const std::string& text) {
    std::vector<TopComment> comments;
    size_t at = 0;
    for (int line = 1; at < text.size(); ++line) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string row = trimmed(text.substr(at, end - at));
        at = end + 1;
        if (row.empty()) continue;
        if (row.compare(0, 2, "//") != 0) break;  // the first line of code ends the list
        comments.push_back({line, trimmed(row.substr(2))});
    }
    return comments;
}

bool DefinesMain(const std::string& text) {
    // Comments out first, so that a main() in a comment (a usage note) counts for nothing.
    static const std::regex comments(R"(//[^\n]*|/\*[\s\S]*?\*/)");
    static const std::regex main(R"(\bvoid\s+main\s*\(\s*(void)?\s*\)\s*\{)");
    const std::string code = std::regex_replace(text, comments, " ");
    return std::regex_search(code, main);
}

ShaderText ReadShaderText(const std::string& path, const std::string& fileText, const ShaderFiles& files) {
    ShaderText out;
    const std::string text = withoutByteOrderMark(fileText);
    out.own = text;
    Expander expander(out, files);
    expander.seen(path);
    int commonLine = 0;
    const std::string common = commonOf(text, commonLine);
    // Named as the channels' images are: from the demo's folder, as every path of a demo is.
    if (!common.empty() && !expander.addFile(common, path, commonLine, "common: " + common)) return out;
    if (!expander.add(path, text)) return out;
    out.ownMain = DefinesMain(out.text);
    return out;
}
