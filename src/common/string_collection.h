// string_collection.h: the ordered list of strings that every script list of a demo is.
//
//     TStringCollection names;
//     names.checkIfExsists = true;  // refuse duplicates
//     names.Add("cube");            // true: stored
//     names.Add("cube");            // false: already there
//     names.Add("");                // false: empty strings are never stored
//     std::string_view first = names.Items()[0];
//
// Items() always holds Count() + 1 slots: the stored strings in the order they were added,
// then one empty spare, so a reader may walk slots 0..Count() and meet the empty string last.
// It is a view of the collection (TStringItems): the strings it shows are valid until the
// collection next changes.
//
// version() changes whenever the stored strings do, and two collections (or one at two
// moments) with the same version hold the same strings: keep the version beside whatever you
// derive from the strings to tell when it has gone stale. A collection that has never stored
// anything has version 0.
//
// IndexOf, and so Add with checkIfExsists, takes constant time on average however long the
// collection grows, so a list of a hundred thousand plug-in names is read in linear time.
#pragma once

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TextFile;

// What TStringCollection::Items() shows: Count() + 1 slots, the last one empty.
class TStringItems {
public:
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        const_iterator() = default;
        std::string_view operator*() const { return (*items_)[slot_]; }
        std::string_view operator[](difference_type n) const { return (*items_)[slot_ + static_cast<size_t>(n)]; }
        const_iterator& operator++() { return *this += 1; }
        const_iterator operator++(int) { const_iterator was = *this; ++*this; return was; }
        const_iterator& operator--() { return *this -= 1; }
        const_iterator operator--(int) { const_iterator was = *this; --*this; return was; }
        const_iterator& operator+=(difference_type n) { slot_ += static_cast<size_t>(n); return *this; }
        const_iterator& operator-=(difference_type n) { slot_ -= static_cast<size_t>(n); return *this; }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return static_cast<difference_type>(a.slot_) - static_cast<difference_type>(b.slot_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.slot_ == b.slot_; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.slot_ <=> b.slot_; }

    private:
        friend class TStringItems;
        const_iterator(const TStringItems* items, size_t slot) : items_(items), slot_(slot) {}
        const TStringItems* items_ = nullptr;
        size_t slot_ = 0;
    };
    using iterator = const_iterator;

    size_t size() const { return static_cast<size_t>(count_) + 1; }
    std::string_view operator[](size_t slot) const {
        if (slot >= count_) return {};  // the spare
        const uint32_t start = slot == 0 ? 0 : ends_[slot - 1];
        return {text_ + start, ends_[slot] - start};
    }
    std::string_view back() const { return {}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // A copy of every slot, for callers that keep the strings.
    operator std::vector<std::string>() const { return {begin(), end()}; }
    friend bool operator==(const TStringItems& items, const std::vector<std::string>& strings) {
        return std::equal(items.begin(), items.end(), strings.begin(), strings.end());
    }

private:
    friend class TStringCollection;
    TStringItems(const uint32_t* ends, const char* text, uint32_t count) : ends_(ends), text_(text), count_(count) {}
    const uint32_t* ends_;
    const char* text_;
    uint32_t count_;
};

class TStringCollection {
public:
    TStringCollection() = default;
    TStringCollection(const TStringCollection& other);  // same strings, same version
    TStringCollection& operator=(const TStringCollection& other);
    // The strings move over with their version; the source is left empty, with a new one.
    TStringCollection(TStringCollection&& other) noexcept;
    TStringCollection& operator=(TStringCollection&& other) noexcept;

    // When true, Add refuses a string equal (byte for byte) to one already stored.
    bool checkIfExsists = false;

    bool Add(std::string_view s);  // true when s was stored
    int32_t IndexOf(std::string_view s) const;  // first equal slot, or -1
    void Clear();                    // back to the empty spare alone; the flag stays
    // Reads a count N, then N + 1 lines, each offered to Add; nothing when N is negative.
    // `itemLines`, when given, gets the file's line of each string stored, in order.
    void LoadFromText(TextFile& file, std::vector<int32_t>* itemLines = nullptr);

    int32_t Count() const { return count_; }
    TStringItems Items() const;
    uint64_t version() const { return version_; }

private:
    static uint64_t nextVersion();

    // The block's header; the ends of the stored strings (uint32_t[endsRoom]) and then their
    // bytes (char[textRoom]) follow it in the same allocation.
    struct Block {
        uint32_t endsRoom;
        uint32_t textRoom;
        uint32_t textSize;
        uint32_t* ends() { return reinterpret_cast<uint32_t*>(this + 1); }
        char* text() { return reinterpret_cast<char*>(ends() + endsRoom); }
        const uint32_t* ends() const { return reinterpret_cast<const uint32_t*>(this + 1); }
        const char* text() const { return reinterpret_cast<const char*>(ends() + endsRoom); }
    };
    struct BlockDelete {
        void operator()(Block* block) const { ::operator delete(block); }
    };
    using BlockPointer = std::unique_ptr<Block, BlockDelete>;
    // A block with the given room, holding the first `count` strings of `from`, if any.
    static BlockPointer makeBlock(size_t endsRoom, size_t textRoom, const Block* from = nullptr, size_t count = 0);
    // Room for `strings` more strings of `bytes` more bytes, the block grown as needed.
    void makeRoom(size_t strings, size_t bytes);
    void append(std::string_view s);  // stores s; the version is the caller's

    // Collections longer than this are searched through index_, which maps each stored string
    // to its first slot, for the slots below `indexed`. It is made only for them: a demo holds
    // hundreds of thousands of short collections, which stay small without it.
    static constexpr int32_t kScanLimit = 16;
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct Index {
        std::unordered_map<std::string, int32_t, Hash, std::equal_to<>> slots;
        int32_t indexed = 0;
    };
    void forgetIndex() const { index_.reset(); }

    int32_t count_ = 0;  // (beside the flag above, which it shares eight bytes with)
    BlockPointer block_;  // none until a string is stored
    uint64_t version_ = 0;
    mutable std::unique_ptr<Index> index_;
};

inline TStringItems TStringCollection::Items() const {
    return block_ ? TStringItems(block_->ends(), block_->text(), static_cast<uint32_t>(count_)) : TStringItems(nullptr, nullptr, 0);
}
