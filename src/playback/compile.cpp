// Effect compilation: the authored lines with every variable reference replaced.
#include <algorithm>
#include <string>

#include "model/fx.h"

namespace {
constexpr int kSlots = 4;  // Values has the slots 0 to 3; a higher LastIndex reads none beyond

// Replaces every occurrence of pattern, left to right and without overlap; the inserted text is
// not searched again for the same pattern.
void replaceAll(std::string& text, const std::string& pattern, const std::string& value) {
    size_t at = text.find(pattern);
    if (at == std::string::npos) return;
    std::string out;
    size_t from = 0;
    do {
        out.append(text, from, at - from);
        out += value;
        from = at + pattern.size();
        at = text.find(pattern, from);
    } while (at != std::string::npos);
    out.append(text, from, std::string::npos);
    text.swap(out);
}
}  // namespace

void TFX::compileLines() {
    CompiledStack.Clear();

    // A list read with a count of -1 holds no record at all; never read past what is there.
    const int32_t count = std::min<int64_t>(Variables.Count(), static_cast<int64_t>(Variables.Variables.size()));
    std::string working, pattern;
    for (int32_t line = 0; line < MainStack.Count(); ++line) {
        working = MainStack.Items()[line];
        for (int32_t i = 0; i < count; ++i) {
            const RVariable& v = Variables.Variables[i];
            const int lastSlot = std::min<int>(v.LastIndex, kSlots - 1);
            for (int slot = 0; slot <= lastSlot; ++slot) {
                pattern = v.Name + "[" + std::to_string(slot) + "]";
                replaceAll(working, pattern, v.Values[slot]);
            }
        }
        CompiledStack.Add(working);  // refuses a line that came out empty
    }
}
