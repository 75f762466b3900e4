/*
 * Turns the editor's byte stream into messages, however the network cut it into pieces. The reader
 * first matches the greeting, then takes one message after another, its size known from the
 * command byte. The start of an unfinished greeting or message waits in kept_ between calls. Once
 * something does not fit, the reader refuses all further input until it is reset.
 */
#include "programs/preview/sync_messages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {
constexpr size_t kGreetingSize = sizeof kSyncEditorGreeting - 1;

uint32_t big32(const char* bytes) {
    // Read as unsigned, since a plain char of 0x80 or more may be negative and would spoil the
    // upper bits.
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    return uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | uint32_t{b[3]};
}

// Bytes the editor sent where something else was expected, shown so that a stray text reads.
std::string shown(std::string_view bytes) {
    std::string text;
    for (unsigned char c : bytes.substr(0, 24)) {
        if (c >= 0x20 && c < 0x7f) {
            text += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            text += hex;
        }
    }
    return text;
}

// The size of the message that starts with this command byte; 0 for a command there is none of.
size_t messageSize(unsigned char command) {
    // Sizes count the command byte: SET_KEY is 1 + 4 + 4 + 4 + 1 = 14.
    switch (command) {
    case 0: return 14;  // SET_KEY
    case 1: return 9;   // DELETE_KEY
    case 3: return 5;   // SET_ROW
    case 4: return 2;   // PAUSE
    case 5: return 1;   // SAVE_TRACKS
    default: return 0;  // GET_TRACK (2) goes the other way only
    }
}
}  // namespace

// Returns false so that read can refuse and return in one statement. Later reads stop at refused_
// and leave why as it is.
bool SyncMessageReader::refuse(std::string& why, std::string text) {
    why = std::move(text);
    refused_ = true;
    kept_.clear();
    return false;
}

bool SyncMessageReader::read(std::string_view bytes, size_t tracks, std::vector<SyncMessage>& heard, std::string& why) {
    if (refused_) return false;
    if (!greeted_) {
        const size_t take = std::min(bytes.size(), kGreetingSize - kept_.size());
        const std::string answer = kept_ + std::string(bytes.substr(0, take));
        // Compares only as much as has arrived, so a wrong byte is refused at once, without
        // waiting for the full greeting. Bytes after the greeting stay in the piece and are read
        // as messages below.
        if (answer.compare(0, answer.size(), kSyncEditorGreeting, answer.size()) != 0)
            return refuse(why, "answered '" + shown(kept_ + std::string(bytes)) + "', expected '" + kSyncEditorGreeting + "'");
        bytes.remove_prefix(take);
        kept_ = answer;
        if (kept_.size() < kGreetingSize) return true;
        kept_.clear();
        greeted_ = true;
    }
    auto malformed = [&](const std::string& expected) { return refuse(why, "sent a message that does not read: expected " + expected); };
    while (!bytes.empty()) {
        // A message whose start waited: its rest first, from this piece.
        const unsigned char command = static_cast<unsigned char>(kept_.empty() ? bytes[0] : kept_[0]);
        const size_t size = messageSize(command);
        if (size == 0) return malformed("a command from 0 to 5 other than 2, found " + std::to_string(command));
        const char* m = nullptr;
        // A message that lies whole in the piece is read where it stands, without a copy.
        if (kept_.empty() && bytes.size() >= size) {
            m = bytes.data();
            bytes.remove_prefix(size);
        } else {
            // Takes no more than the message lacks: with 5 bytes of a SET_KEY kept, the next 9
            // complete it and the rest of the piece stays for the loop.
            const size_t take = std::min(bytes.size(), size - kept_.size());
            kept_.append(bytes.data(), take);
            bytes.remove_prefix(take);
            if (kept_.size() < size) return true;  // the rest comes with a later piece
            m = kept_.data();
        }
        SyncMessage message;
        switch (command) {
        case 0: {
            message.kind = SyncMessage::Kind::SetKey;
            message.track = big32(m + 1);
            message.row = big32(m + 5);
            const uint32_t bits = big32(m + 9);
            // Copies the bit pattern rather than converting the number: 0x3f800000 becomes 1.0,
            // not 1065353216.
            std::memcpy(&message.value, &bits, sizeof message.value);
            message.ease = static_cast<uint8_t>(m[13]);
            if (message.ease > 3) return malformed("a key kind from 0 to 3, found " + std::to_string(message.ease));
            if (!std::isfinite(message.value)) return malformed("a finite value at row " + std::to_string(message.row));
            break;
        }
        case 1:
            message.kind = SyncMessage::Kind::DeleteKey;
            message.track = big32(m + 1);
            message.row = big32(m + 5);
            break;
        case 3:
            message.kind = SyncMessage::Kind::SetRow;
            message.row = big32(m + 1);
            break;
        case 4:
            message.kind = SyncMessage::Kind::Pause;
            message.paused = m[1] != 0;
            break;
        // Only command 5 gets here, as messageSize gave 0 for the unknown ones.
        default:
            message.kind = SyncMessage::Kind::SaveTracks;
            break;
        }
        // m may point into kept_, so this waits until every field has been copied out.
        kept_.clear();
        // Tracks are numbered from 0: with two asked for, 0 and 1 pass and 2 is refused before it
        // reaches heard.
        if ((message.kind == SyncMessage::Kind::SetKey || message.kind == SyncMessage::Kind::DeleteKey) && message.track >= tracks)
            return malformed("a track below " + std::to_string(tracks) + ", found " + std::to_string(message.track));
        heard.push_back(message);
    }
    return true;
}
