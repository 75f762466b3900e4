// The sync editor's stream read in pieces: every message with its fields, whatever the pieces,
// and what does not read refused at once with what was expected.
#include "programs/preview/sync_messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/preview/sync_editor.h"

namespace {

using Kind = SyncMessage::Kind;

// What one whole stream gave: the messages of all its pieces in order, and the reason if one was
// refused.
struct Read {
    std::vector<SyncMessage> heard;
    bool refused = false;
    std::string why;
    // The largest count reader.waiting() gave after a piece, so a test can bound what the reader
    // holds back between reads.
    size_t mostWaiting = 0;
};

// Feeds one reader the stream piece by piece and stops at the first refusal, so no later piece is
// offered. The last piece may be shorter: 30 bytes in pieces of 7 end with one of 2. A pieceSize
// of 0 would never advance.
Read readInPieces(const std::string& stream, size_t pieceSize, size_t tracks = 2) {
    Read r;
    SyncMessageReader reader;
    for (size_t at = 0; at < stream.size() && !r.refused; at += pieceSize) {
        r.refused = !reader.read(std::string_view(stream).substr(at, pieceSize), tracks, r.heard, r.why);
        r.mostWaiting = std::max(r.mostWaiting, reader.waiting());
    }
    return r;
}

TEST(SyncMessages, EveryMessageReadsIntoItsFieldsHoweverTheStreamIsCut) {
    // The row 0x01020304 has four different bytes, so reading them in the wrong order would show.
    const std::string stream = SyncEditor::greeting() + SyncEditor::setKey(1, 0x01020304, -0.25f, 3) + SyncEditor::deleteKey(0, 7) +
                               SyncEditor::setRow(40) + SyncEditor::pause(true) + SyncEditor::pause(false) + SyncEditor::saveTracks();
    const std::vector<SyncMessage> expected = {
        {.kind = Kind::SetKey, .track = 1, .row = 0x01020304, .value = -0.25f, .ease = 3},
        {.kind = Kind::DeleteKey, .track = 0, .row = 7},
        {.kind = Kind::SetRow, .row = 40},
        {.kind = Kind::Pause, .paused = true},
        {.kind = Kind::Pause, .paused = false},
        {.kind = Kind::SaveTracks},
    };
    // Size 1 cuts between every two bytes; the last size hands over the whole stream in one read.
    for (size_t size = 1; size <= stream.size(); ++size) {
        const Read r = readInPieces(stream, size);
        EXPECT_FALSE(r.refused) << size << ": " << r.why;
        EXPECT_EQ(r.heard, expected) << "in pieces of " << size;
        // A key takes 1 + 4 + 4 + 4 + 1 = 14 bytes, for command, track, row, value and kind, so 13
        // is the most that may wait.
        EXPECT_LT(r.mostWaiting, 14u) << "in pieces of " << size << ": only a message's start waits";
    }
}

TEST(SyncMessages, WhatDoesNotReadIsRefusedWithWhatWasExpectedAndNothingAfterIt) {
    const std::string hello = SyncEditor::greeting();
    const struct {
        const char* what;
        std::string stream;
        // A part of the reason that holds for both piece sizes; for the wrong greeting it ends at
        // the first byte that differs.
        const char* why;
        size_t heardBefore;
    } cases[] = {
        {"another greeting", "hello, world!", "answered 'hello, w", 0},
        {"an unknown command", hello + SyncEditor::setRow(1) + "\x09", "expected a command from 0 to 5 other than 2, found 9", 1},
        // What the preview sends, never the editor: refused at its command byte, its length unread.
        {"a name of 4 GB", hello + SyncEditor::getTrack("x").substr(0, 1) + SyncEditor::big32(0xffffffff), "other than 2, found 2", 0},
        {"a track never asked for", hello + SyncEditor::setKey(2, 0, 1.0f, 0), "expected a track below 2, found 2", 0},
        {"a kind past ramp", hello + SyncEditor::setKey(0, 0, 1.0f, 4), "expected a key kind from 0 to 3, found 4", 0},
        {"a value that is no number", hello + SyncEditor::setKey(0, 5, std::nanf(""), 1), "expected a finite value at row 5", 0},
    };
    for (const auto& c : cases) {
        for (size_t size : {size_t{1}, c.stream.size()}) {
            SCOPED_TRACE(std::string(c.what) + " in pieces of " + std::to_string(size));
            // The appended row is well formed. When everything comes in one read, the reader
            // itself must stop before it; byte by byte, the helper's loop stops.
            const Read r = readInPieces(c.stream + SyncEditor::setRow(9), size);
            EXPECT_TRUE(r.refused);
            EXPECT_NE(r.why.find(c.why), std::string::npos) << r.why;
            EXPECT_EQ(r.heard.size(), c.heardBefore) << "the row after it is never read";
        }
    }
}

}  // namespace
