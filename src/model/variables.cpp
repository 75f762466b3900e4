#include "model/variables.h"

#include <algorithm>
#include <optional>

#include "common/bytes.h"
#include "common/demo_file_error.h"
#include "common/text_file.h"
#include "model/padding_limit.h"

namespace {
void readRecord(TextFile& file, RVariable& v) {
    // Only the low eight bits of each number count.
    v.FlagA = IntToBool(static_cast<uint8_t>(file.readInteger()));
    v.FlagB = IntToBool(static_cast<uint8_t>(file.readInteger()));
    v.LastIndex = static_cast<uint8_t>(file.readInteger());
    v.Name = file.readStringView();
    // The texts alternate, each held text before the value of the same slot.
    for (int slot = 0; slot < 4; ++slot) {
        v.AuxTexts[slot] = file.readStringView();
        v.Values[slot] = file.readStringView();
    }
}
}  // namespace

void TVariables::LoadFromText(TextFile& file, PaddingLimit* limit) {
    const int32_t count = file.readInteger();
    if (count < -1)
        throw DemoFileError(file.path(), file.lastIntegerLine(), "expected a variable count of -1 or more",
                            file.lastIntegerText(), file.place());

    Variables.clear();
    count_ = count < 0 ? count : 0;
    if (count < 0) return;
    // Room for the records and the spare up front, but for no more than 1024: every record takes
    // twelve lines of the file, so only a count that the file's end cuts short can leave room
    // unused.
    Variables.reserve(static_cast<size_t>(std::min(count, 1024)) + 1);
    Variables.emplace_back();
    if (count == 0) return;

    std::optional<PaddingLimit::Count> open;
    if (limit) open.emplace(*limit, count);
    for (int32_t i = 0; i < count; ++i) {
        if (limit) limit->beforeRecord();
        readRecord(file, Variables[i]);
        Variables.emplace_back();
        count_ = i + 1;
    }
}

void TVariables::append(RVariable variable) {
    if (count_ < 0) {
        Variables.assign(1, RVariable{});
        count_ = 0;
    }
    Variables[count_] = std::move(variable);
    Variables.emplace_back();
    ++count_;
}

void TVariables::clearToMinusOne() {
    Variables.clear();
    count_ = -1;
}
