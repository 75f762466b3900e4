#include "shader_text.h"

#include <algorithm>
#include <cctype>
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

// Blanks as the preprocessor and a regular expression's \s know them. The text is scanned by
// hand: the standard library's regular expressions recurse once a character, and a line of a
// few ten thousand characters overflows the stack.
constexpr const char* kBlanks = " \t\n\v\f\r";

size_t blanksFrom(const std::string& text, size_t at) {
    const size_t end = text.find_first_not_of(kBlanks, at);
    return end == std::string::npos ? text.size() : end;
}

bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// `#include "FILE"` alone on its line, blanks around each part: the FILE it names.
bool includedFile(const std::string& row, std::string& file) {
    size_t at = blanksFrom(row, 0);
    if (row.compare(at, 1, "#") != 0) return false;
    at = blanksFrom(row, at + 1);
    if (row.compare(at, 7, "include") != 0) return false;
    const size_t quote = blanksFrom(row, at + 7);
    if (quote == at + 7 || row.compare(quote, 1, "\"") != 0) return false;
    const size_t close = row.find('"', quote + 1);
    if (close == std::string::npos || close == quote + 1 || blanksFrom(row, close + 1) != row.size()) return false;
    file = row.substr(quote + 1, close - quote - 1);
    return true;
}

// The text with each comment a blank; a "/*" that never ends stays as it is.
std::string withoutComments(const std::string& text) {
    std::string code;
    code.reserve(text.size());
    bool unclosed = false;  // no "*/" after here: no later "/*" ends either
    for (size_t at = 0; at < text.size();) {
        const size_t slash = std::min(text.find('/', at), text.size());
        code.append(text, at, slash - at);
        at = slash;
        if (at == text.size()) break;
        if (text.compare(at, 2, "//") == 0) {
            code += ' ';
            at = std::min(text.find('\n', at), text.size());
        } else if (const size_t end = !unclosed && text.compare(at, 2, "/*") == 0 ? text.find("*/", at + 2) : std::string::npos;
                   end != std::string::npos) {
            code += ' ';
            at = end + 2;
        } else {
            unclosed = unclosed || text.compare(at, 2, "/*") == 0;
            code += text[at++];
        }
    }
    return code;
}

// "void main()" or "void main(void)" opening a body, blanks anywhere between the words.
bool hasMain(const std::string& code) {
    for (size_t at = code.find("void"); at != std::string::npos; at = code.find("void", at + 1)) {
        if (at > 0 && isWordChar(code[at - 1])) continue;
        size_t i = blanksFrom(code, at + 4);
        if (i == at + 4 || code.compare(i, 4, "main") != 0) continue;
        i = blanksFrom(code, i + 4);
        if (code.compare(i, 1, "(") != 0) continue;
        i = blanksFrom(code, i + 1);
        if (code.compare(i, 4, "void") == 0) i = blanksFrom(code, i + 4);
        if (code.compare(i, 1, ")") != 0) continue;
        if (code.compare(blanksFrom(code, i + 1), 1, "{") == 0) return true;
    }
    return false;
}

class Expander {
public:
    Expander(ShaderText& out, const ShaderFiles& files) : out_(out), files_(files) {}

    // Appends `text` of `file`, whose first line is the file's `firstLine`, its includes put
    // in; false once something cannot be read.
    bool add(const std::string& file, const std::string& text, int firstLine = 1) {
        size_t at = 0;
        for (int line = firstLine; at < text.size(); ++line) {
            size_t end = text.find('\n', at);
            const bool last = end == std::string::npos;
            if (last) end = text.size();
            std::string row = text.substr(at, end - at);
            at = end + 1;
            if (!row.empty() && row.back() == '\r') row.pop_back();
            std::string included;
            if (includedFile(row, included)) {
                if (!addFile(folderOf(file) + included, file, line, "#include \"" + included + "\"")) return false;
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

    void seen(const std::string& path) { seen_.insert(find(SplitShaderName(path).file)); }

private:
    std::string find(const std::string& path) const { return (files_.find ? files_.find(path) : FindNamedFile(path)).path; }

    ShaderText& out_;
    const ShaderFiles& files_;
    std::set<std::string> seen_;
};

// One part of a merged file: its lines from its marker to the next marker.
struct Part {
    std::string name;  // "Common", "BufferA".."BufferD", "Image", "Sound", "CubeA"; "" before the first marker
    int firstLine = 1;
    std::string text;
};

// The part a marker line opens, or "": exactly `// [BufferA]` (`// [Buffer A]` too) on its line,
// as merged files write them; a comment that only mentions a part ("//   [Image]" in a drawing
// of the passes, "// [Image] : the final picture") is no marker.
std::string markerOf(const std::string& row) {
    std::string t = row.substr(0, row.find('\n'));
    if (!t.empty() && t.back() == '\r') t.pop_back();
    if (t.size() < 5 || t.compare(0, 4, "// [") != 0 || t.back() != ']') return "";
    const std::string name = t.substr(4, t.size() - 5);
    static const char* const kNames[] = {"Common", "BufferA", "BufferB", "BufferC", "BufferD", "Image", "Sound", "CubeA"};
    for (const char* known : kNames) {
        std::string spaced = known;  // "Buffer A", "Cube A"
        if (spaced.size() > 1 && spaced.back() >= 'A' && spaced.back() <= 'D')
            spaced.insert(spaced.size() - 1, " ");
        if (name == known || name == spaced) return known;
    }
    return "";
}

// The file's parts in order, the text before the first marker first; one part with no name
// when the file has no marker, or no Image part (its markers only mention parts).
std::vector<Part> splitParts(const std::string& text) {
    std::vector<Part> parts(1);
    size_t at = 0;
    for (int line = 1; at < text.size(); ++line) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string row = text.substr(at, end - at);
        at = end;
        const std::string marker = markerOf(row);
        if (!marker.empty()) parts.push_back({marker, line, ""});
        parts.back().text += row;
    }
    bool image = false;
    for (const Part& p : parts) image = image || p.name == "Image";
    if (!image) return {Part{"", 1, text}};
    return parts;
}

const Part* findPart(const std::vector<Part>& parts, const std::string& name) {
    for (const Part& p : parts)
        if (p.name == name) return &p;
    return nullptr;
}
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

std::string WithoutComments(const std::string& text) { return withoutComments(text); }

// Comments out first, so that a main() in a comment (a usage note) counts for nothing.
bool DefinesMain(const std::string& text) { return hasMain(withoutComments(text)); }

ShaderText ReadShaderText(const std::string& path, const std::string& fileText, const ShaderFiles& files) {
    ShaderText out;
    const std::string text = withoutByteOrderMark(fileText);
    const ShaderName name = SplitShaderName(path);
    const std::vector<Part> parts = splitParts(text);
    const Part* own = nullptr;
    if (parts.size() > 1) {
        const std::string wanted = name.part.empty() ? "Image" : name.part;
        own = findPart(parts, wanted);
        if (!own) {
            out.error = name.file + ": has no part '// [" + wanted + "]' among its parts";
            return out;
        }
        for (const Part& p : parts)
            if (&p != own && p.name == own->name) {
                out.error = name.file + ":" + std::to_string(p.firstLine) + ": a second '// [" + p.name + "]' part";
                return out;
            }
        out.merged = name.file;
        // Its lines stand where they stand in the file, so that every line number is the file's.
        out.own = std::string(static_cast<size_t>(own->firstLine - 1), '\n') + own->text;
    } else if (!name.part.empty() && name.part != "Image") {
        out.error = name.file + ": has no part '// [" + name.part + "]': it is no merged file";
        return out;
    } else {
        out.own = text;
    }
    Expander expander(out, files);
    expander.seen(name.file);
    if (own) {
        // Before the part: the lines above the first marker, then the Common part.
        if (!expander.add(name.file, parts.front().text)) return out;
        const Part* common = findPart(parts, "Common");
        if (common && !expander.add(name.file, common->text, common->firstLine)) return out;
    }
    int commonLine = 0;
    const std::string common = commonOf(out.own, commonLine);
    // Named as the channels' images are: from the demo's folder, as every path of a demo is.
    if (!common.empty() && !expander.addFile(common, name.file, commonLine, "common: " + common)) return out;
    if (!expander.add(name.file, own ? own->text : text, own ? own->firstLine : 1)) return out;
    out.ownMain = DefinesMain(out.text);
    return out;
}
