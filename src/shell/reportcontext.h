#pragma once
#include <string>
#include <vector>

namespace kaltor {

// Heading sets indexed by HeadingCode; each set is a list of full text lines.
class PageHeading {
public:
    void Size(int codes) { sets_.assign(static_cast<std::size_t>(codes + 1), {}); }
    void SetLines(int code, std::vector<std::string> lines);
    const std::vector<std::string>& Lines(int code) const;
    int LineCount(int code) const { return static_cast<int>(Lines(code).size()); }
    void Clear() { sets_.clear(); }

private:
    std::vector<std::vector<std::string>> sets_;
};

// Report state kept in SessionState: the current mode and the settings the
// generators and readers share. A generator holds its own copy of the figures it prints.
struct ReportContext {
    int reportMode = 0;
    int reportWidth = 0;
    int fixedColumns = 0;
    bool screenTarget = false;
    bool abortRequested = false;
    PageHeading heading;
};

}  // namespace kaltor
