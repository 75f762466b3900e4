/*
 * Reads an effect's four sections from one file in turn, so the order of the calls is the format.
 */
#include "model/fx.h"

#include "common/string_collection.h"
#include "common/text_file.h"

void TFX::LoadFromText(TextFile& file, PaddingLimit* limit, EffectLines* lines) {
    Variables.LoadFromText(file, limit);
    MainStack.LoadFromText(file, lines ? lines->script : nullptr);
    Plugins.LoadFromText(file, lines ? lines->plugins : nullptr);
    LoadingStack.LoadFromText(file);
}
