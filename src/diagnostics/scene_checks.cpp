// Scenes and their blocks, the file's end, and when the demo ends.
#include <cstdio>

#include "diagnostics/checks.h"
#include "model/demo_end.h"
#include "model/demo_time.h"

namespace {
// The product is formed in 64 bits, since in 32 bits it could overflow before it was tested.
// 214748364 gives 2147483640 and fits; 214748365 gives 2147483650, which is above INT32_MAX.
bool saturates(int32_t hundredths) {
    const int64_t ms = int64_t{hundredths} * 10;
    return ms > INT32_MAX || ms < INT32_MIN;
}
}  // namespace

void CheckScenes(DemoReport& report) {
    const DemoModel& model = report.model;
    auto warn = [&](int32_t line, std::string message) {
        report.add(Problem::Severity::Warning, line, std::move(message));
    };
    for (size_t i = 0; i < model.Scenes.size(); ++i) {
        const TDemoScene& scene = *model.Scenes[i];
        const DemoSourceLines::Scene* lines = report.lines.scene(static_cast<int32_t>(i));
        const std::span<const int32_t> blockLines = report.lines.blocks(static_cast<int32_t>(i));
        auto name = [&] { return "the scene '" + scene.Name.str() + "'"; };  // only for a warning
        if (scene.Blocks.empty()) warn(lines ? lines->blockCount : 0, name() + " has no time block: it never runs");
        for (size_t b = 0; b < scene.Blocks.size(); ++b) {
            const RDemoBlock& block = scene.Blocks[b];
            const int32_t startLine = b < blockLines.size() ? blockLines[b] : 0;
            const int32_t endLine = startLine > 0 ? startLine + 1 : 0;
            const std::pair<const char*, int32_t> bounds[] = {{"start", block.BlockStart}, {"end", block.BlockEnd}};
            // The first letter of the label picks the line to report: 's' for the start, otherwise
            // the end.
            for (const auto& [what, value] : bounds)
                if (saturates(value))
                    warn(what[0] == 's' ? startLine : endLine,
                         name() + ": the block's " + what + " " + std::to_string(value) +
                             " (hundredths) leaves the 32-bit range in milliseconds: plug-ins are sent " +
                             std::to_string(BlockBoundToMilliseconds(value)));
            // Equal bounds are not reported, because such a block does run: with both at 5
            // hundredths it is active from 46 to 54 ms.
            if (block.BlockEnd < block.BlockStart)
                warn(startLine, name() + ": the block ends (" + std::to_string(block.BlockEnd) + ") before it starts (" +
                                    std::to_string(block.BlockStart) + "): it is never active");
        }
    }

    const DemoSourceLines& lines = report.lines;
    // The total includes the padded scenes and layers named in the detail. ReadDemoFile sets it
    // only after the last scene, so a reading stopped by an error gives no warning here.
    if (lines.paddedRecords > 0) {
        std::string detail;
        if (lines.paddedScenes > 0) detail += std::to_string(lines.paddedScenes) + " scene(s), ";
        if (lines.paddedLayers > 0) detail += std::to_string(lines.paddedLayers) + " layer(s), ";
        warn(lines.paddedCountLine,
             "the file ends before its counts are read: " + detail + std::to_string(lines.paddedRecords) +
                 " record(s) in all are created empty; a count typed too high takes in the records that follow it");
    }
}

// Needs the compiled lines, as SceneEndsDemo reads each effect's CompiledStack. For a demo that is
// not compiled, endMs is left as it was.
void CheckEnd(DemoReport& report) {
    if (!report.compiled) return;
    report.endMs = DemoEndMs(report.model);
    if (!report.endMs)
        report.add(Problem::Severity::Warning, 0,
                   "the demo never ends by itself: at no time is the last scene with an active block "
                   "one whose last line is 'exit ...' (only Escape ends it)");
}
