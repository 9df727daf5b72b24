#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace kaltor {

// Where some lines of the report start in the spool, so the viewer can jump near
// a line without reading from the top. Kept small: when it fills up, every other
// entry goes and the spacing doubles.
class PositionIndex {
public:
    struct Entry {
        std::int32_t line = 0;
        std::int64_t position = 0;
    };
    static constexpr std::size_t kCapacity = 50;
    static constexpr std::int32_t kStartSpacing = 20;

    void Clear();
    // Notes a line seen while drawing or moving forwards.
    void Add(std::int32_t line, std::int64_t position);
    // The last entry whose line is not above `line`.
    std::optional<Entry> Find(std::int32_t line) const;

    const std::vector<Entry>& Entries() const { return entries_; }
    std::int32_t Spacing() const { return spacing_; }

private:
    std::vector<Entry> entries_;
    std::int32_t spacing_ = kStartSpacing;
};

}  // namespace kaltor
