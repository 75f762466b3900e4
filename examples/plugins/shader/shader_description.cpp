// What the shader plug-in's lines take (ParseShaderLine reads them): the shader file, then up
// to eight numbers or "@track" values for iParam[0..7] (more are read and left unused, missing
// ones are 0), and the word "blend" anywhere among them; commas or blanks separate them.
#include "vantor2_plugin.h"

VANTOR2_DESCRIBE("separators: blanks-or-commas\n"
                 "args: shader:file, param:number=0*\n"
                 "keywords: blend\n")
