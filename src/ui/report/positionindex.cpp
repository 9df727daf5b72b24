/*
 * Keeps a sparse, line-ordered list of line and spool-position pairs. Add records a line only when
 * it is at least the spacing past the last entry, Find returns the nearest entry at or before a
 * line, and Clear resets both the list and the spacing.
 */
#include "positionindex.h"

namespace kaltor {

void PositionIndex::Clear() {
    entries_.clear();
    spacing_ = kStartSpacing;
}

void PositionIndex::Add(std::int32_t line, std::int64_t position) {
    if (entries_.size() >= kCapacity) {
        // Keep entries 3, 5, ..., 49 (counted from 1); this line is not added.
        std::vector<Entry> kept;
        for (std::size_t i = 2; i < kCapacity; i += 2) kept.push_back(entries_[i]);
        entries_ = std::move(kept);
        if (spacing_ <= INT32_MAX / 2) spacing_ *= 2;
        return;
    }
    if (entries_.empty() || std::int64_t{line} >= std::int64_t{entries_.back().line} + spacing_)
        entries_.push_back({line, position});
}

std::optional<PositionIndex::Entry> PositionIndex::Find(std::int32_t line) const {
    std::optional<Entry> found;
    for (const auto& entry : entries_) {
        if (entry.line > line) break;
        found = entry;
    }
    return found;
}

}  // namespace kaltor
