/*
 * Reads one stream several times, each time with a fresh SyncMessageReader, and holds the readings
 * cut into pieces against the one taken whole. readInPieces collects the messages, the refusal and
 * anything the reader itself did wrong; CheckSyncLink looks at that last part before it compares.
 */
#include "tests/fuzz/sync_link_check.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "programs/preview/sync_messages.h"

namespace {

constexpr size_t kLongestMessage = 14;

struct Reading {
    std::vector<SyncMessage> heard;
    bool refused = false;
    std::string why;
    std::string problem;  // what went wrong with the reader itself
};

// The stream in pieces of the sizes given, in turn, over and over.
Reading readInPieces(std::string_view stream, size_t tracks, const std::vector<size_t>& sizes) {
    Reading r;
    SyncMessageReader reader;
    for (size_t at = 0, turn = 0; at < stream.size(); ++turn) {
        // The sizes must not be empty, or the modulo divides by zero, and none may be 0, or the
        // loop never advances. CheckSyncLink sees to both.
        const std::string_view piece = stream.substr(at, sizes[turn % sizes.size()]);
        at += piece.size();
        const size_t before = r.heard.size();
        if (!reader.read(piece, tracks, r.heard, r.why)) {
            r.refused = true;
            if (r.why.empty() || r.why.find_first_of("\r\n") != std::string::npos) r.problem = "a refusal that is not one line: " + r.why;
            // A refusal is final: a further read must fail too. Its reason goes into a separate
            // string so that the first one stays for comparison.
            std::string ignored;
            if (reader.read("\x05", tracks, r.heard, ignored)) r.problem = "bytes taken after a refusal";
            break;
        }
        if (r.heard.size() - before > piece.size()) r.problem = "more messages than bytes";
        // At most 13 bytes may wait between reads; 14 would already be the longest message in
        // full.
        if (reader.waiting() >= kLongestMessage) r.problem = "a piece kept whole: " + std::to_string(reader.waiting()) + " bytes";
    }
    return r;
}

// The greeting's refusal shows what came with the byte that differs, which depends on the pieces.
std::string reason(const Reading& r) {
    if (r.why.compare(0, 10, "answered '") != 0) return r.why;
    // "answered 'ab', expected 'X'" is cut to "', expected 'X'". The last match is taken, since
    // the bytes shown before it could hold the same words.
    const size_t expected = r.why.rfind("', expected '");
    return expected == std::string::npos ? r.why : r.why.substr(expected);
}

std::string messagesProblem(const std::vector<SyncMessage>& heard, size_t tracks) {
    for (const SyncMessage& m : heard) {
        const bool keyed = m.kind == SyncMessage::Kind::SetKey || m.kind == SyncMessage::Kind::DeleteKey;
        if (keyed && m.track >= tracks) return "a key of a track never asked for";
        if (m.kind == SyncMessage::Kind::SetKey && (m.ease > 3 || !std::isfinite(m.value))) return "a key that cannot be";
    }
    return "";
}

}  // namespace

std::string CheckSyncLink(const uint8_t* data, size_t size) {
    if (size < 2) return "";
    const size_t tracks = data[0] & 7;
    const bool greet = data[0] & 0x80;
    // Limited to the bytes present: with 5 bytes and a second byte of 20, 20 % 16 is 4 but only 3
    // remain, so there are three sizes and nothing is left for the stream.
    const size_t given = std::min<size_t>(data[1] % 16, size - 2);
    std::vector<size_t> sizes;
    // Adding one turns 0 to 255 into 1 to 256, so no piece is empty.
    for (size_t i = 0; i < given; ++i) sizes.push_back(size_t{data[2 + i]} + 1);
    if (sizes.empty()) sizes.push_back(7);
    std::string stream = greet ? kSyncEditorGreeting : "";
    stream.append(reinterpret_cast<const char*>(data + 2 + given), size - 2 - given);

    const Reading whole = readInPieces(stream, tracks, {stream.size() + 1});
    if (!whole.problem.empty()) return whole.problem;
    // Checked for the whole reading alone; the others must hold equal messages, so the result
    // carries over to them.
    if (std::string problem = messagesProblem(whole.heard, tracks); !problem.empty()) return problem;
    for (const std::vector<size_t>& cut : {std::vector<size_t>{1}, sizes}) {
        const Reading pieces = readInPieces(stream, tracks, cut);
        if (!pieces.problem.empty()) return pieces.problem;
        if (pieces.heard != whole.heard) return "other messages when the stream comes in other pieces";
        if (pieces.refused != whole.refused || reason(pieces) != reason(whole))
            return "refused otherwise when the stream comes in other pieces: '" + whole.why + "' against '" + pieces.why + "'";
    }
    return "";
}
