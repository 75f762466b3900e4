// Effect compilation: the authored lines with every variable reference replaced.
// Unbounded, it would be costly: a chain of a few dozen variables, each value naming the next
// one twice, asks for more memory than any machine has, and thousands of lines and variables
// searched once per variable and slot take hours. Hence the budget.
#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/fx.h"

namespace {
constexpr int kSlots = 4;  // Values has the slots 0 to 3; a higher LastIndex reads none beyond
// What one search costs beyond the bytes it looks at, so that many searches of short lines
// count too.
constexpr int64_t kSearchOverhead = 64;
const std::array<std::string, kSlots> kSlotSuffixes = {"[0]", "[1]", "[2]", "[3]"};

// One substitution, in the order they are made.
struct Reference {
    std::string pattern;  // Name[slot]
    std::string_view value;
    int slot;
};

// How long one line may become: the smaller of the line limit and what the demo-wide total
// still allows. Which of the two it is decides the error.
struct LineLimit {
    size_t size;
    bool perLine;  // the line limit is the smaller one

    LineLimit(size_t authoredSize, const CompileBudget& budget) {
        const size_t line = std::max(authoredSize, static_cast<size_t>(std::max<int64_t>(budget.lineBytes, 0)));
        const size_t total = authoredSize + static_cast<size_t>(std::max<int64_t>(budget.addedBytes, 0));
        size = std::min(line, total);
        perLine = line <= total;
    }
};

class Substitution {
public:
    explicit Substitution(CompileBudget& budget) : budget_(budget) {}

    // Replaces every occurrence of pattern, left to right and without overlap; the inserted
    // text is not searched again for the same pattern. Returns whether anything was replaced.
    bool replaceAll(std::string& text, const Reference& ref, const LineLimit& limit) {
        size_t at = find(text, ref.pattern, 0);
        if (at == std::string::npos) return false;
        std::string& out = scratch_;
        out.clear();
        size_t from = 0;
        do {
            out.append(text, from, at - from);
            if (ref.value.size() > limit.size - std::min(out.size(), limit.size)) tooLong(limit);
            out += ref.value;
            from = at + ref.pattern.size();
            at = find(text, ref.pattern, from);
        } while (at != std::string::npos);
        if (text.size() - from > limit.size - std::min(out.size(), limit.size)) tooLong(limit);
        out.append(text, from, std::string::npos);
        text.swap(out);
        return true;
    }

    // Which slots the text names at all: every reference ends in one of "[0]" to "[3]", so a
    // slot whose ending is missing needs no search for any variable.
    std::array<bool, kSlots> slotsNamed(const std::string& text) {
        std::array<bool, kSlots> named{};
        for (int slot = 0; slot < kSlots; ++slot) named[slot] = find(text, kSlotSuffixes[slot], 0) != std::string::npos;
        return named;
    }

private:
    // Searches, and charges the budget for the bytes looked at.
    size_t find(const std::string& text, const std::string& pattern, size_t from) {
        const size_t at = text.find(pattern, from);
        const size_t end = at == std::string::npos ? text.size() : at + pattern.size();
        budget_.searchedBytes -= static_cast<int64_t>(end - std::min(from, end)) + kSearchOverhead;
        if (budget_.searchedBytes < 0)
            throw std::length_error("its variables take more than " + std::to_string(CompileBudget::kSearchedBytes) +
                                    " bytes of searching to fill in");
        return at;
    }

    [[noreturn]] void tooLong(const LineLimit& limit) const {
        if (limit.perLine)
            throw std::length_error("its variables, filled in, make a script line longer than " +
                                    std::to_string(budget_.lineBytes) + " bytes");
        throw std::length_error("its variables, filled in, add more than " +
                                std::to_string(CompileBudget::kAddedBytes) + " bytes to its script lines");
    }

    CompileBudget& budget_;
    std::string scratch_;
};
}  // namespace

void TFX::compileWithOwnBudget() {
    CompileBudget budget;
    Compile(budget);
}

namespace {
// Every authored line of the effect with its variables filled in, into `compiled`; `sources`,
// when given, gets the authored index of each line kept.
void compileLines(const TFX& fx, CompileBudget& budget, TStringCollection& compiled, std::vector<int32_t>* sources) {
    const TVariables& Variables = fx.Variables;
    const TStringCollection& MainStack = fx.MainStack;
    // A list read with a count of -1 holds no record at all; never read past what is there.
    const int32_t count = std::min<int64_t>(Variables.Count(), static_cast<int64_t>(Variables.Variables.size()));
    std::vector<Reference> references;
    for (int32_t i = 0; i < count; ++i) {
        const RVariable& v = Variables.Variables[i];
        const int lastSlot = std::min<int>(v.LastIndex, kSlots - 1);
        for (int slot = 0; slot <= lastSlot; ++slot)
            references.push_back({v.Name.str() + kSlotSuffixes[slot], v.Values[slot], slot});
    }

    Substitution substitution(budget);
    std::string working;
    for (int32_t line = 0; line < MainStack.Count(); ++line) {
        const std::string_view authored = MainStack.Items()[static_cast<size_t>(line)];
        working = authored;
        const LineLimit limit(authored.size(), budget);
        std::array<bool, kSlots> named = substitution.slotsNamed(working);
        for (size_t r = 0; r < references.size() && named != std::array<bool, kSlots>{}; ++r) {
            if (!named[references[r].slot]) continue;
            if (substitution.replaceAll(working, references[r], limit)) named = substitution.slotsNamed(working);
        }
        if (working.size() > authored.size()) budget.addedBytes -= static_cast<int64_t>(working.size() - authored.size());
        if (compiled.Add(working) && sources) sources->push_back(line);  // Add refuses a line that came out empty
    }
}
}  // namespace

void TFX::Compile(CompileBudget& budget) {
    if (compiled_) return;
    TStringCollection compiled;
    compileLines(*this, budget, compiled, nullptr);
    std::swap(CompiledStack, compiled);
}

std::vector<int32_t> TFX::compiledSources() const {
    std::vector<int32_t> sources;
    if (CompiledStack.Count() == MainStack.Count()) {
        for (int32_t line = 0; line < MainStack.Count(); ++line) sources.push_back(line);
        return sources;
    }
    CompileBudget budget;
    TStringCollection compiled;
    compileLines(*this, budget, compiled, &sources);
    return sources;
}
