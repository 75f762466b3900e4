// shader_text.h: a shader file's text as its author stored it, made into what goes between the
// plug-in's header and its main, each line remembered as its own file's and line.
//
//     ShaderText t = ReadShaderText("data/sky.frag", fileText);
//     if (!t.error.empty()) print(t.error);   // "data/sky.frag:3: #include "lib.glsl": cannot read it: ..."
//     ShaderSource s = AssembleShader(t, gl.glslVersion);
//
// What files as they are kept in collections hold is taken as the author meant it:
//   - a UTF-8 byte-order mark at the start of a file is skipped;
//   - a line `#include "FILE"` is replaced by FILE's text (FILE relative to the including file's
//     folder, found as every file of a demo is); a file included before is left out the second
//     time, as a header's guard would leave it out;
//   - `// common: FILE` among the comment lines at the top (FILE named from the demo's folder, as
//     the channels' images are) puts FILE's text before the file's own,
//     as the convention's common part goes before each pass;
//   - a file that defines main() itself is not wrapped (ownMain);
//   - a merged file, whose parts stand one after the other under marker lines of their own
//     (`// [Common]`, `// [BufferA]` to `// [BufferD]`, `// [Image]`, each alone on its line;
//     "Buffer A" with a blank too; an Image part among them), is read as those parts: the file's name is its Image part, "FILE [BufferA]" its
//     Buffer A (shader_file.h), and each part's text is what stands before the first marker,
//     then the Common part, then its own. A part names its channels in the comment lines right
//     below its marker (`// [iChannel0: BufferA, filter = mipmap, wrap = clamp]`, as such files
//     are written, or the usual lines), where BufferA..BufferD are the file's own parts.
//     `// [Sound]` and `// [Cube A]` parts are kept apart but never drawn.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shader_file.h"

struct ShaderTextLine {
    std::string file;  // the file the line stands in, as the author named it
    int line = 0;      // from 1
};

struct ShaderText {
    std::string text;                   // the author's part of the fragment source
    std::string own;                    // the file's own text, whose top comments name its channels
                                        // (for a part: the part alone, at its lines in the file)
    std::string merged;                 // not empty: the merged file whose part this is
    std::vector<ShaderTextLine> lines;  // where each of its lines came from
    std::vector<std::string> files;     // the files named besides the shader's own, to watch
    bool ownMain = false;               // the text defines main() itself
    std::string error;                  // not empty: a file it names cannot be read
};

// Where the files a shader names are found and read: unset, as the player finds files on disk
// (FindNamedFile, ReadShaderFile); a test gives a set held in memory. Two names that find the
// same path are one file.
struct ShaderFiles {
    std::function<NamedFile(const std::string& written)> find;
    std::function<bool(const std::string& path, std::string& text, std::string& why)> read;
};

// `text` is the shader file `path` as ReadShaderFile read it.
ShaderText ReadShaderText(const std::string& path, const std::string& text, const ShaderFiles& files = {});

// Whether the text, its comments left out, defines a function main().
bool DefinesMain(const std::string& text);
// The text with each comment (// to the line's end, /* to */) made one blank.
std::string WithoutComments(const std::string& text);

// The comment lines at the top of a file, before its first line of code (blank lines between
// them count for nothing): where the file names its channels and its common part.
struct TopComment {
    int line;             // from 1
    std::string comment;  // after the "//", blanks trimmed
};
std::vector<TopComment> ReadTopComments(const std::string& text);
