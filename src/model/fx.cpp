#include "model/fx.h"

#include "common/string_collection.h"

void TFX::LoadFromText(TextFile& file, PaddingLimit* limit) {
    Variables.LoadFromText(file, limit);
    MainStack.LoadFromText(file);
    Plugins.LoadFromText(file);
    LoadingStack.LoadFromText(file);
}
