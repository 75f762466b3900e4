#include "model/padding_limit.h"

#include "common/demo_file_error.h"
#include "common/text_file.h"

PaddingLimit::Count::Count(PaddingLimit& limit, int32_t value) : limit_(limit) {
    limit.open_.push_back({value > 0 ? value : 0, limit.file_.lastIntegerLine(),
                           std::string(limit.file_.lastIntegerText())});
}

PaddingLimit::Count::~Count() { limit_.open_.pop_back(); }

void PaddingLimit::beforeRecord() {
    if (!checked_ && file_.atEnd()) {
        // Every count read from here on reads 0, so what is owed now is all that will ever be
        // padded. Added up from the innermost count outwards, the count that takes the total
        // over the limit is the one to blame.
        int64_t owed = 0;
        for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
            owed += it->remaining;
            if (owed > kMaxPaddedRecords)
                throw DemoFileError(file_.path(), it->line,
                                    "expected a count that the file holds (at most " +
                                        std::to_string(kMaxPaddedRecords) +
                                        " records past its end)",
                                    it->text, file_.place());
        }
        checked_ = true;
        if (!open_.empty()) firstPaddedCountLine_ = open_.back().line;
    }
    // Once the end is met, every record still created is padding.
    if (checked_) ++padded_;
    if (!open_.empty()) --open_.back().remaining;
}
