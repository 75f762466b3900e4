#include "common/string_collection.h"

#include <algorithm>
#include <atomic>

#include "common/text_file.h"

uint64_t TStringCollection::nextVersion() {
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

TStringCollection::TStringCollection(const TStringCollection& other)
    : checkIfExsists(other.checkIfExsists), count_(other.count_), items_(other.items_), version_(other.version_) {}

TStringCollection& TStringCollection::operator=(const TStringCollection& other) {
    if (this != &other) {
        checkIfExsists = other.checkIfExsists;
        items_ = other.items_;
        version_ = other.version_;
        count_ = other.count_;
        forgetIndex();  // rebuilt from the new strings when first needed
    }
    return *this;
}

TStringCollection::TStringCollection(TStringCollection&& other) noexcept
    : checkIfExsists(other.checkIfExsists),
      count_(other.count_),
      items_(std::move(other.items_)),
      version_(other.version_) {
    other.Clear();  // the index is rebuilt here when first needed
}

TStringCollection& TStringCollection::operator=(TStringCollection&& other) noexcept {
    if (this != &other) {
        checkIfExsists = other.checkIfExsists;
        items_ = std::move(other.items_);
        count_ = other.count_;
        version_ = other.version_;
        forgetIndex();  // rebuilt from the new strings when first needed
        other.Clear();
    }
    return *this;
}

const std::vector<std::string>& TStringCollection::emptyItems() {
    static const std::vector<std::string> items(1);
    return items;
}

std::string& TStringCollection::spare() {
    if (items_.empty()) items_.emplace_back();
    return items_[count_];
}

bool TStringCollection::Add(std::string_view s) {
    if (s.empty()) return false;
    if (checkIfExsists && IndexOf(s) != -1) return false;
    spare().assign(s);
    items_.emplace_back();
    ++count_;
    version_ = nextVersion();
    return true;
}

int32_t TStringCollection::IndexOf(std::string_view s) const {
    if (count_ <= kScanLimit) {
        for (int32_t i = 0; i < count_; ++i)
            if (items_[i] == s) return i;
        return -1;
    }
    if (!index_) index_ = std::make_unique<Index>();
    for (int32_t& i = index_->indexed; i < count_; ++i) index_->slots.emplace(items_[i], i);  // keeps the first
    const auto found = index_->slots.find(s);
    return found == index_->slots.end() ? -1 : found->second;
}

void TStringCollection::Clear() {
    items_.clear();  // keeps its room, for a collection that is filled again
    count_ = 0;
    version_ = nextVersion();
    forgetIndex();
}

void TStringCollection::LoadFromText(TextFile& file) {
    const int32_t n = file.readInteger("expected a line count");
    if (n < 0) return;
    // n + 1 lines: the count is one less than the number of lines that follow it. Counted in
    // 64 bits so that a count of 2147483647 cannot overflow.
    // Lines past the end of the file would all be empty and store nothing, so a huge count in a
    // short file ends with the file instead of reading emptiness two billion times.
    std::string line;
    const int32_t countBefore = count_;
    for (int64_t i = 0; i <= n && !file.atEnd(); ++i) {
        file.readString(line);
        if (line.empty() || (checkIfExsists && IndexOf(line) != -1)) continue;  // as Add refuses it
        // At the first line stored, room for the lines still to come (the last of a section is
        // usually the empty one) and the spare; no more than 16 slots are set aside for lines
        // that may turn out empty, so an odd count costs little.
        if (items_.empty()) {
            items_.reserve(static_cast<size_t>(std::clamp<int64_t>(n - i, 1, 15)) + 1);
            items_.emplace_back();
        }
        items_[count_] = std::move(line);  // the line's own storage, taken over
        items_.emplace_back();
        // One new version for the whole section: nothing can look at the collection meanwhile.
        if (count_++ == countBefore) version_ = nextVersion();
    }
}
