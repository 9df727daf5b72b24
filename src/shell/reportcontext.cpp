#include "shell/reportcontext.h"

namespace kaltor {

namespace {

// Heading codes are small 16-bit numbers; a wild one must not make the table huge.
constexpr int kLargestIndex = 32767;

}  // namespace

void PageHeading::SetLines(int code, std::vector<std::string> lines) {
    if (code < 0 || code > kLargestIndex) return;
    const auto index = static_cast<std::size_t>(code);
    if (index >= sets_.size()) sets_.resize(index + 1);
    sets_[index] = std::move(lines);
}

const std::vector<std::string>& PageHeading::Lines(int code) const {
    static const std::vector<std::string> kNoLines;
    if (code < 0 || static_cast<std::size_t>(code) >= sets_.size()) return kNoLines;
    return sets_[static_cast<std::size_t>(code)];
}

}  // namespace kaltor
