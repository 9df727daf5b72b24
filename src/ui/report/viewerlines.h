#pragma once
#include <cstddef>
#include <string>

namespace kaltor {

class ReportEngine;

// A line as the viewer shows it with the sideways scroll value h (1 = not
// scrolled): beyond h = 1 the first fixedColumns characters stay in place,
// padded with blanks, then "|", then the line from character fixedColumns + h on.
std::string ComposeViewLine(const std::string& text, int h, int fixedColumns);

// Largest clipboard text the viewer builds before it gives up with a warning.
constexpr std::size_t kClipboardLimit = std::size_t{64} * 1024 * 1024;

// The whole report as clipboard text: each line after a line feed, the heading
// block before the first line and wherever the heading code changes, page-break
// records left out. Lines and headings are always whole, however the viewer is
// scrolled sideways. Reads the engine from its first record. `truncated` tells
// that the text stopped at `limit` bytes.
std::string ClipboardText(ReportEngine& engine, std::size_t limit, bool& truncated);

}  // namespace kaltor
