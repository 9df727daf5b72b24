#include "viewerlines.h"

#include "report/reportengine.h"

namespace kaltor {

namespace {

std::string From(const std::string& text, std::size_t index) {
    return index < text.size() ? text.substr(index) : std::string();
}

}  // namespace

// h is a 1-based scroll column. Example: "ABCDEFGH" with h 3 and two fixed columns gives
// "AB|EFGH"; with no fixed columns it gives "CDEFGH".
std::string ComposeViewLine(const std::string& text, int h, int fixedColumns) {
    if (h < 2 || fixedColumns <= 0) {
        return From(text, h > 1 ? static_cast<std::size_t>(h - 1) : 0);
    }
    const auto fixed = static_cast<std::size_t>(fixedColumns);
    std::string line = text.substr(0, fixed);
    line.resize(fixed, ' ');
    line += '|';
    line += From(text, fixed + static_cast<std::size_t>(h) - 1);
    return line;
}

std::string ClipboardText(ReportEngine& engine, std::size_t limit, bool& truncated) {
    truncated = false;
    std::string out;
    // Each piece costs a newline plus its length, so the text starts with a newline and never
    // exceeds limit. The first piece that does not fit stops the copy and sets truncated.
    auto add = [&](const std::string& piece) {
        if (out.size() + 1 + piece.size() > limit) {
            truncated = true;
            return false;
        }
        out += '\n';
        out += piece;
        return true;
    };

    engine.SeekTo(1);
    std::string text;
    engine.PeekLine(text);
    if (!engine.HasLines()) return out;
    bool first = true;
    while (!engine.Session().report.abortRequested && engine.ReadNextLine(text)) {
        // Headings for the current code go before the first line and again whenever the code
        // changes. Page-break records are not copied.
        if (first || engine.CodeChanged()) {
            first = false;
            for (const auto& heading : engine.HeadingLines(engine.LastCode())) {
                if (!add(heading)) return out;
            }
        }
        if (!IsPageBreakRecord(text) && !add(text)) return out;
        if (engine.AtEnd()) break;
    }
    return out;
}

}  // namespace kaltor
