// string_collection.h: the ordered list of strings that every script list of a demo is.
//
//     TStringCollection names;
//     names.checkIfExsists = true;  // refuse duplicates
//     names.Add("cube");            // true: stored
//     names.Add("cube");            // false: already there
//     names.Add("");                // false: empty strings are never stored
//
// Items() always holds Count() + 1 slots: the stored strings in the order they were added,
// then one empty spare, so a reader may walk slots 0..Count() and meet the empty string last.
// (A collection that has stored nothing shares one such list with all others, so the many
// collections of a demo that stay empty cost no allocation; ask Items() again after an Add.)
//
// Version() changes whenever the stored strings do, and two collections (or one at two
// moments) with the same version hold the same strings: whoever derives something from the
// strings can keep the version beside it and tell when it has gone stale. A collection that
// has never stored anything has version 0.
//
// IndexOf scans a short collection and answers a long one from a hash index, built the first
// time it is needed and kept up to date, so a demo file that lists a hundred thousand plug-in
// names is read in linear time while the many short lists of a demo pay for no index.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TextFile;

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
    void LoadFromText(TextFile& file);

    int32_t Count() const { return count_; }
    const std::vector<std::string>& Items() const { return items_.empty() ? emptyItems() : items_; }
    uint64_t Version() const { return version_; }

private:
    static uint64_t nextVersion();
    static const std::vector<std::string>& emptyItems();
    std::string& spare();  // the slot after the stored strings, made when there is none yet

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
    std::vector<std::string> items_;  // empty until a string is stored, then Count() + 1 slots
    uint64_t version_ = 0;
    mutable std::unique_ptr<Index> index_;
};
