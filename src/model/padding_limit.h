// padding_limit.h: keeps a short demo file from announcing more records than it holds.
//
//     PaddingLimit limit(file);
//     int32_t count = file.readInteger();
//     PaddingLimit::Count open(limit, count);  // names this count if it has to be refused
//     for (int64_t i = 0; i < count; ++i) {
//         limit.beforeRecord();                 // throws DemoFileError past the limit
//         ... create and read record i ...
//     }
//
// A file that ends early still owes the records its counts announced; they are created empty
// (padded). A few are harmless, but a count of two billion in a short file would take minutes
// and gigabytes: when the records still owed past the end of the file come to more than
// kMaxPaddedRecords, reading stops with a DemoFileError naming the count that takes the total
// over, before anything is padded. Memory while reading thus follows the file's size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TextFile;

class PaddingLimit {
public:
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    // The fuzzer's short files reach the limit at once; each record padded costs it the
    // record's source text too, written and read back in the round trip.
    static constexpr int64_t kMaxPaddedRecords = 100;
#else
    static constexpr int64_t kMaxPaddedRecords = 1000;
#endif

    explicit PaddingLimit(TextFile& file) : file_(file) {}

    // One count being read, from the integer just read until its records are done. Counts nest
    // (scenes, then a scene's blocks or layers, then a layer's variables).
    class Count {
    public:
        Count(PaddingLimit& limit, int32_t value);
        ~Count();
        Count(const Count&) = delete;
        Count& operator=(const Count&) = delete;

    private:
        PaddingLimit& limit_;
    };

    // Called before each record of the innermost open count is created.
    void beforeRecord();

    // The records created past the end of the file so far, and the line of the count whose
    // record was the first of them (0 when there is none).
    int64_t padded() const { return padded_; }
    int firstPaddedCountLine() const { return firstPaddedCountLine_; }

private:
    struct Open {
        int64_t remaining;  // records of this count not yet created
        int line;
        std::string text;
    };
    TextFile& file_;
    std::vector<Open> open_;
    bool checked_ = false;  // the end was met and the records owed were within the limit
    int64_t padded_ = 0;
    int firstPaddedCountLine_ = 0;
};
