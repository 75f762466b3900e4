#include "common/string_collection.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

#include "common/text_file.h"

// The strings are kept together in one block on the heap: the end of each, then their bytes,
// one after another. A demo holds hundreds of thousands of short lists; a string object and an
// allocation per line took twice the memory, and most of the time spent reading a large demo.
// A collection that has stored nothing has no block at all.

uint64_t TStringCollection::nextVersion() {
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

TStringCollection::BlockPointer TStringCollection::makeBlock(size_t endsRoom, size_t textRoom, const Block* from,
                                                             size_t count) {
    constexpr size_t kLimit = std::numeric_limits<uint32_t>::max();
    if (endsRoom > kLimit || textRoom > kLimit) throw std::length_error("a string collection holds at most 4 GB");
    void* memory = ::operator new(sizeof(Block) + endsRoom * sizeof(uint32_t) + textRoom);
    BlockPointer block(new (memory) Block{static_cast<uint32_t>(endsRoom), static_cast<uint32_t>(textRoom), 0});
    if (from && count > 0) {
        block->textSize = from->ends()[count - 1];
        std::memcpy(block->ends(), from->ends(), count * sizeof(uint32_t));
        std::memcpy(block->text(), from->text(), block->textSize);
    }
    return block;
}

TStringCollection::TStringCollection(const TStringCollection& other)
    : checkIfExsists(other.checkIfExsists), count_(other.count_), version_(other.version_) {
    const auto count = static_cast<size_t>(count_);
    if (count > 0) block_ = makeBlock(count, other.block_->textSize, other.block_.get(), count);
}

TStringCollection& TStringCollection::operator=(const TStringCollection& other) {
    if (this != &other) *this = TStringCollection(other);  // the copy's version is other's
    return *this;
}

TStringCollection::TStringCollection(TStringCollection&& other) noexcept
    : checkIfExsists(other.checkIfExsists),
      count_(other.count_),
      block_(std::move(other.block_)),
      version_(other.version_) {
    other.Clear();  // the index is rebuilt here when first needed
}

TStringCollection& TStringCollection::operator=(TStringCollection&& other) noexcept {
    if (this != &other) {
        checkIfExsists = other.checkIfExsists;
        count_ = other.count_;
        block_ = std::move(other.block_);
        version_ = other.version_;
        forgetIndex();  // rebuilt from the new strings when first needed
        other.Clear();
    }
    return *this;
}

void TStringCollection::makeRoom(size_t strings, size_t bytes) {
    const size_t count = static_cast<size_t>(count_);
    const size_t textSize = block_ ? block_->textSize : 0;
    if (block_ && count + strings <= block_->endsRoom && textSize + bytes <= block_->textRoom) return;
    // Growing, each part at least doubles, so that adding strings one by one costs linear time.
    const size_t endsRoom = block_ ? std::max<size_t>(count + strings, size_t{2} * block_->endsRoom) : strings;
    const size_t textRoom = block_ ? std::max<size_t>(textSize + bytes, size_t{2} * block_->textRoom) : bytes;
    block_ = makeBlock(endsRoom, textRoom, block_.get(), count);
}

void TStringCollection::append(std::string_view s) {
    makeRoom(1, s.size());
    Block& block = *block_;
    std::memcpy(block.text() + block.textSize, s.data(), s.size());
    block.textSize += static_cast<uint32_t>(s.size());
    block.ends()[count_] = block.textSize;
    ++count_;
}

bool TStringCollection::Add(std::string_view s) {
    if (s.empty()) return false;
    if (checkIfExsists && IndexOf(s) != -1) return false;
    append(s);
    version_ = nextVersion();
    return true;
}

int32_t TStringCollection::IndexOf(std::string_view s) const {
    const TStringItems items = Items();
    if (count_ <= kScanLimit) {
        for (int32_t i = 0; i < count_; ++i)
            if (items[static_cast<size_t>(i)] == s) return i;
        return -1;
    }
    if (!index_) index_ = std::make_unique<Index>();
    for (int32_t& i = index_->indexed; i < count_; ++i) index_->slots.emplace(items[static_cast<size_t>(i)], i);  // keeps the first
    const auto found = index_->slots.find(s);
    return found == index_->slots.end() ? -1 : found->second;
}

void TStringCollection::Clear() {
    count_ = 0;  // the block keeps its room, for a collection that is filled again
    if (block_) block_->textSize = 0;
    version_ = nextVersion();
    forgetIndex();
}

void TStringCollection::LoadFromText(TextFile& file, std::vector<int32_t>* itemLines) {
    const int32_t n = file.readInteger("expected a line count");
    if (n < 0) return;
    // n + 1 lines: the count is one less than the number of lines that follow it. Counted in
    // 64 bits so that a count of 2147483647 cannot overflow.
    // Lines past the end of the file would all be empty and store nothing, so a huge count in a
    // short file ends with the file instead of reading emptiness two billion times.
    const int32_t countBefore = count_;
    for (int64_t i = 0; i <= n && !file.atEnd(); ++i) {
        const int32_t lineNumber = itemLines ? file.line() : 0;
        const std::string_view line = file.readStringView();
        if (line.empty() || (checkIfExsists && IndexOf(line) != -1)) continue;  // as Add refuses it
        if (itemLines) itemLines->push_back(lineNumber);
        // At the first line stored, room for the lines still to come (the last of a section is
        // usually the empty one), each guessed as long as this one; no more than 16 lines are
        // guessed at, so an odd count costs little.
        if (count_ == countBefore) {
            const auto expected = static_cast<size_t>(std::clamp<int64_t>(n - i, 1, 16));
            makeRoom(expected, expected * line.size());
        }
        append(line);
        // One new version for the whole section: nothing can look at the collection meanwhile.
        if (count_ == countBefore + 1) version_ = nextVersion();
    }
}
