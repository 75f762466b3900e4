// Effect compilation: the authored lines with every variable reference replaced.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "model/fx.h"

namespace {
constexpr int kSlots = 4;  // Values has the slots 0 to 3; a higher LastIndex reads none beyond

[[noreturn]] void tooLong() {
    throw std::length_error("its script lines grow past " + std::to_string(TFX::kMaxAddedBytes) +
                            " bytes as their variables are filled in");
}

// Replaces every occurrence of pattern, left to right and without overlap; the inserted text is
// not searched again for the same pattern. The result may not exceed maxSize: the text is then
// left as it was and the compilation stopped.
void replaceAll(std::string& text, const std::string& pattern, const std::string& value, size_t maxSize) {
    size_t at = text.find(pattern);
    if (at == std::string::npos) return;
    std::string out;
    size_t from = 0;
    do {
        out.append(text, from, at - from);
        if (value.size() > maxSize - std::min(out.size(), maxSize)) tooLong();
        out += value;
        from = at + pattern.size();
        at = text.find(pattern, from);
    } while (at != std::string::npos);
    if (text.size() - from > maxSize - std::min(out.size(), maxSize)) tooLong();
    out.append(text, from, std::string::npos);
    text.swap(out);
}
}  // namespace

void TFX::Compile() {
    int64_t addedBytesLeft = kMaxAddedBytes;
    Compile(addedBytesLeft);
}

void TFX::Compile(int64_t& addedBytesLeft) {
    if (compiled_) return;
    TStringCollection compiled;

    // A list read with a count of -1 holds no record at all; never read past what is there.
    const int32_t count = std::min<int64_t>(Variables.Count(), static_cast<int64_t>(Variables.Variables.size()));
    std::string working, pattern;
    for (int32_t line = 0; line < MainStack.Count(); ++line) {
        const std::string& authored = MainStack.Items()[line];
        working = authored;
        const size_t maxSize = authored.size() + static_cast<size_t>(std::max<int64_t>(addedBytesLeft, 0));
        for (int32_t i = 0; i < count; ++i) {
            const RVariable& v = Variables.Variables[i];
            const int lastSlot = std::min<int>(v.LastIndex, kSlots - 1);
            for (int slot = 0; slot <= lastSlot; ++slot) {
                pattern = v.Name + "[" + std::to_string(slot) + "]";
                replaceAll(working, pattern, v.Values[slot], maxSize);
            }
        }
        if (working.size() > authored.size()) addedBytesLeft -= static_cast<int64_t>(working.size() - authored.size());
        compiled.Add(working);  // refuses a line that came out empty
    }
    std::swap(CompiledStack, compiled);
}
