// Scenes and their blocks, the file's end, and when the demo ends.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "diagnostics/checks.h"
#include "model/demo_end.h"
#include "model/demo_time.h"

namespace {
// The product is taken in 64 bits so that it cannot overflow before it is compared: 214748364
// hundredths give 2147483640 ms, which fits, and 214748365 give 2147483650 ms, which does not.
bool saturates(int32_t hundredths) {
    const int64_t ms = int64_t{hundredths} * 10;
    return ms > INT32_MAX || ms < INT32_MIN;
}

// A bound in seconds, "19 s" or "2.25 s"; the demo file's own number in brackets when places name
// the demo file's lines (a source writes its times in seconds already).
std::string timeText(const DemoReport& report, int32_t hundredths) {
    // Widened first, so that even the lowest 32-bit value can be negated below.
    const int64_t h = hundredths;
    // The fraction comes from the magnitude, because % on a negative number would give a negative
    // remainder: -225 gives -2 and 25, so "-2.25 s". For -50 the whole part is 0 and loses its
    // sign, so the minus is put in front by hand.
    const int64_t whole = h / 100, part = (h < 0 ? -h : h) % 100;
    std::string text = (h < 0 && whole == 0 ? "-" : "") + std::to_string(whole);
    if (part != 0) {
        char digits[4];
        // A trailing zero is dropped and a leading one kept: 225 gives ".25", 250 gives ".5" and
        // 205 gives ".05".
        std::snprintf(digits, sizeof digits, part % 10 ? "%02d" : "%d", static_cast<int>(part % 10 ? part : part / 10));
        text += std::string(".") + digits;
    }
    text += " s";
    if (report.where(1).rfind(report.demoFile + ":", 0) == 0) text += " [" + std::to_string(hundredths) + "]";
    return text;
}

// The earlier blocks that together hold every hundredth of block b, which the scheduler (first
// block that holds the time) therefore never picks; empty when some time is b's alone.
std::vector<size_t> blocksHiding(const TDemoScene& scene, size_t b) {
    // Works by sweeping the earlier blocks in order of start and pushing the covered stretch
    // forward. For a block 100 to 200 after blocks 151 to 300 and 50 to 150, covered goes 99, 150,
    // 300, and both are returned.
    const RDemoBlock& block = scene.Blocks[b];
    std::vector<size_t> earlier;
    for (size_t a = 0; a < b; ++a)
        if (scene.Blocks[a].BlockStart <= scene.Blocks[a].BlockEnd) earlier.push_back(a);
    // Sorted by start so that one pass is enough: once a block starts past the covered stretch,
    // all that follow it do too, and none can close the gap.
    std::sort(earlier.begin(), earlier.end(),
              [&](size_t x, size_t y) { return scene.Blocks[x].BlockStart < scene.Blocks[y].BlockStart; });
    std::vector<size_t> hiding;
    // Kept in 64 bits, since a block starting at the lowest 32-bit value would overflow here.
    int64_t covered = int64_t{block.BlockStart} - 1;  // every hundredth up to this one is held
    for (size_t a : earlier) {
        if (covered >= block.BlockEnd) break;
        const RDemoBlock& other = scene.Blocks[a];
        if (other.BlockStart > covered + 1) break;  // a gap: the block is in force there
        // It holds nothing that is not held already, so the warning need not name it.
        if (other.BlockEnd <= covered) continue;
        covered = other.BlockEnd;
        hiding.push_back(a);
    }
    // Reached after a gap and also when the earlier blocks run out too soon; either way some time
    // is left to b.
    if (covered < block.BlockEnd) return {};
    // Back from start order to scene order, the order in which the warning lists them.
    std::sort(hiding.begin(), hiding.end());
    return hiding;
}
}  // namespace

// Checked as compiling reaches each scene, while it is still in the cache.
void SceneCheck::through(int32_t scene) {
    // next_ outlives the call, so each scene is checked once however often this is called, and a
    // call that skips ahead checks the scenes between as well.
    for (; next_ <= scene && next_ < report_.model.SceneCount(); ++next_) check(static_cast<size_t>(next_));
}

// Warnings are collected in pending_ and reach the report only in finish().
void SceneCheck::check(size_t i) {
    const DemoReport& report = report_;
    const DemoModel& model = report.model;
    auto warn = [&](int32_t line, std::string message) {
        pending_.push_back(report.placed(Problem::Severity::Warning, line, std::move(message)));
    };
    const TDemoScene& scene = *model.Scenes[i];
    const DemoSourceLines::Scene* lines = report.lines.scene(static_cast<int32_t>(i));
    const std::span<const int32_t> blockLines = report.lines.blocks(static_cast<int32_t>(i));
    auto name = [&] { return "the scene '" + scene.Name.str() + "'"; };  // only for a warning
    if (scene.Blocks.empty()) warn(lines ? lines->blockCount : 0, name() + " has no time block: it never runs");
    for (size_t b = 0; b < scene.Blocks.size(); ++b) {
        const RDemoBlock& block = scene.Blocks[b];
        // There may be fewer known lines than blocks; 0 stands for no line. The end bound is
        // placed on the line after the start.
        const int32_t startLine = b < blockLines.size() ? blockLines[b] : 0;
        const int32_t endLine = startLine > 0 ? startLine + 1 : 0;
        const std::pair<const char*, int32_t> bounds[] = {{"start", block.BlockStart}, {"end", block.BlockEnd}};
        for (const auto& [what, value] : bounds)
            if (saturates(value))
                warn(what[0] == 's' ? startLine : endLine,
                     name() + ": the block's " + what + " at " + timeText(report, value) +
                         " leaves the 32-bit range in milliseconds: plug-ins are sent " +
                         std::to_string(BlockBoundToMilliseconds(value)));
        // Such a block holds no time, so the search for blocks that hide it is skipped.
        if (block.BlockEnd < block.BlockStart) {
            warn(startLine, name() + ": the block ends at " + timeText(report, block.BlockEnd) + " before it starts at " +
                                timeText(report, block.BlockStart) + ": it is never active");
            continue;
        }
        const std::vector<size_t> hiding = blocksHiding(scene, b);
        if (hiding.empty()) continue;
        std::string those;
        // Joined as a sentence would be: "A", "A and B", "A, B and C".
        for (size_t n = 0; n < hiding.size(); ++n) {
            const RDemoBlock& other = scene.Blocks[hiding[n]];
            const int32_t otherLine = hiding[n] < blockLines.size() ? blockLines[hiding[n]] : 0;
            those += std::string(n == 0 ? "" : n + 1 == hiding.size() ? " and " : ", ") + "the block from " +
                     timeText(report, other.BlockStart) + " to " + timeText(report, other.BlockEnd) +
                     (otherLine > 0 ? " (" + report.where(otherLine) + ")" : "");
        }
        warn(startLine, name() + ": the block from " + timeText(report, block.BlockStart) + " to " +
                            timeText(report, block.BlockEnd) + " is never in force: it lies inside " + those +
                            (hiding.size() == 1 ? ", which comes earlier in the scene and is picked first"
                                                : ", which come earlier in the scene and are picked first"));
    }
}

// Call it after the last through(): it checks the scenes not yet reached, such as those left when
// compiling stopped early, and then hands over everything collected.
void SceneCheck::finish() {
    through(INT32_MAX);
    const DemoSourceLines& lines = report_.lines;
    // Placed after the scenes' own warnings, so the short file is reported last.
    if (lines.paddedRecords > 0) {
        std::string detail;
        if (lines.paddedScenes > 0) detail += std::to_string(lines.paddedScenes) + " scene(s), ";
        if (lines.paddedLayers > 0) detail += std::to_string(lines.paddedLayers) + " layer(s), ";
        pending_.push_back(report_.placed(
            Problem::Severity::Warning, lines.paddedCountLine,
            "the file ends before its counts are read: " + detail + std::to_string(lines.paddedRecords) +
                " record(s) in all are created empty; a count typed too high takes in the records that follow it"));
    }
    // The collected warnings are moved out in one go, which leaves pending_ with nothing to rely
    // on afterwards.
    report_.addAll(std::move(pending_));
}

// sceneEnds holds one flag a scene, true where the scene's last line exits; with another number of
// flags DemoEndMs works them out from the model itself.
void CheckEnd(DemoReport& report, const std::vector<bool>& sceneEnds) {
    if (!report.compiled) return;
    // The end is the first millisecond at which the highest active scene is one that exits. If
    // that scene's block starts at hundredth 100, the result is 995, because times round to the
    // nearest hundredth.
    report.endMs = DemoEndMs(report.model, sceneEnds);
    if (!report.endMs)
        report.add(Problem::Severity::Warning, 0,
                   "the demo never ends by itself: at no time is the last scene with an active block "
                   "one whose last line is 'exit ...' (only Escape ends it)");
}
