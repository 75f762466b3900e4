// What the shader plug-in's lines take (ParseShaderLine reads them): the shader file, then up
// to eight numbers or "@track" values for iParam[0..7] (more are read and left unused, missing
// ones are 0), and the word "blend" anywhere among them; commas or blanks separate them. Then the
// lines a shader file may hold at its top (ReadChannelComments, ReadShaderText): each channel's
// forms with their sampling words, the common part, includes and a merged file's markers.
#include "vantor2_plugin.h"

VANTOR2_DESCRIBE("separators: blanks-or-commas\n"
                 "args: shader:file, param:number=0*\n"
                 "keywords: blend\n"
                 "file-lines: shader: // iChannelN: FILE\n"
                 "file-lines: shader: // iChannelN: buffer FILE [nearest|linear] [clamp|repeat]\n"
                 "file-lines: shader: // iChannelN: cube FILE\n"
                 "file-lines: shader: // iChannelN: cube F1, F2, F3, F4, F5, F6\n"
                 "file-lines: shader: // iChannelN: keyboard\n"
                 "file-lines: shader: // iChannelN: music\n"
                 "file-lines: shader: // common: FILE\n"
                 "file-lines: shader: #include \"FILE\"\n"
                 "file-lines: shader: // [Common], // [BufferA] to // [BufferD], // [Image]\n"
                 "file-lines: shader: // [iChannelN: NAME, filter = nearest|linear|mipmap, wrap = clamp|repeat]\n")
