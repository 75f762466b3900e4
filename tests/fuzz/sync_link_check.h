// sync_link_check.h: what a sync editor sends the preview, as arbitrary bytes cut into pieces of
// every size, and what must hold whatever they hold.
//
//     std::string broken = CheckSyncLink(bytes, size);   // "" when every check held
//
// The first byte gives the number of tracks asked for (bits 0-2) and whether the editor's greeting
// comes before the rest (bit 7); the second how many of the bytes after it are piece sizes (its
// value modulo 16, each size the byte's value and one); the rest is the stream. Read whole, byte
// by byte and in those pieces, the stream reads into the same messages and, where it does not
// read, is refused at the same point for the same reason. Every message read holds what the
// messages can hold, and the reader keeps no more than a message's start between pieces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

std::string CheckSyncLink(const uint8_t* data, size_t size);
