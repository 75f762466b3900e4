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
//
// IndexOf answers from a hash index, built the first time it is needed and kept up to date,
// so a demo file that lists a hundred thousand plug-in names is read in linear time rather than
// comparing every name with every earlier one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TextFile;

class TStringCollection {
public:
    TStringCollection() : items_(1) {}

    // When true, Add refuses a string equal (byte for byte) to one already stored.
    bool checkIfExsists = false;

    bool Add(std::string_view s);  // true when s was stored
    int32_t IndexOf(std::string_view s) const;  // first equal slot, or -1
    void Clear();                    // back to the empty spare alone; the flag stays
    // Reads a count N, then N + 1 lines, each offered to Add; nothing when N is negative.
    void LoadFromText(TextFile& file);

    int32_t Count() const { return count_; }
    const std::vector<std::string>& Items() const { return items_; }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    std::vector<std::string> items_;
    int32_t count_ = 0;
    // The first slot of each stored string, for slots 0 to indexed_ - 1.
    mutable std::unordered_map<std::string, int32_t, Hash, std::equal_to<>> index_;
    mutable int32_t indexed_ = 0;
};
