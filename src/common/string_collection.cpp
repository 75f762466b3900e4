#include "common/string_collection.h"

#include <atomic>

#include "common/text_file.h"

uint64_t TStringCollection::nextVersion() {
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

TStringCollection::TStringCollection(TStringCollection&& other) noexcept
    : checkIfExsists(other.checkIfExsists),
      items_(std::move(other.items_)),
      count_(other.count_),
      version_(other.version_) {
    other.Clear();
}

TStringCollection& TStringCollection::operator=(TStringCollection&& other) noexcept {
    if (this != &other) {
        checkIfExsists = other.checkIfExsists;
        items_ = std::move(other.items_);
        count_ = other.count_;
        version_ = other.version_;
        other.Clear();
    }
    return *this;
}

bool TStringCollection::Add(std::string_view s) {
    if (s.empty()) return false;
    if (checkIfExsists && IndexOf(s) != -1) return false;
    items_[count_].assign(s);
    items_.emplace_back();
    ++count_;
    version_ = nextVersion();
    return true;
}

int32_t TStringCollection::IndexOf(std::string_view s) const {
    for (int32_t i = 0; i < count_; ++i)
        if (items_[i] == s) return i;
    return -1;
}

void TStringCollection::Clear() {
    items_.assign(1, std::string());
    count_ = 0;
    version_ = nextVersion();
}

void TStringCollection::LoadFromText(TextFile& file) {
    const int32_t n = file.readInteger("expected a line count");
    if (n < 0) return;
    std::string line;
    // n + 1 lines: the count is one less than the number of lines that follow it. Counted in
    // 64 bits so that a count of 2147483647 cannot overflow.
    // Lines past the end of the file would all be empty and store nothing, so a huge count in a
    // short file ends with the file instead of reading emptiness two billion times.
    for (int64_t i = 0; i <= n && !file.atEnd(); ++i) {
        file.readString(line);
        Add(line);
    }
}
