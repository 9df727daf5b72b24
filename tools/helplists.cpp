// Writes the lists of the help set that follow the program's own lists: the contents of
// index.html from the help topics, and the calculator rows of windows.html from the
// calculators' registration. The pages in data/help hold the text around the lists and
// a marker line where each list goes:
//   <!-- help pages: <section> -->   the pages of one part of the contents, one <li> each
//   <!-- help calculator windows --> a table row for every calculator window
// Usage: kaltor_helplists <folder of the pages> <folder to write them to>
// The pages are written beside a temporary name and renamed, so a failed run leaves the
// previous copy; any marker left unknown, or a section without pages, fails the build.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "calculators/calculatorplaces.h"
#include "help/helptopics.h"

namespace {

using namespace kaltor;

std::string Html(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// A menu caption as the help names it: no access key, single spaces.
std::string PlainCaption(std::string_view caption) {
    std::string out;
    for (char c : caption) {
        if (c == '&') continue;
        if (c == ' ' && !out.empty() && out.back() == ' ') continue;
        out += c;
    }
    return out;
}

const char* MenuName(CalculatorMenu menu) {
    return menu == CalculatorMenu::Loans ? "Loan Calculations" : "Other Functions";
}

// The <li> lines of one part of the contents; empty when the part has no page.
std::string PagesOf(std::string_view section) {
    std::string lines;
    for (const HelpTopic& topic : HelpTopics()) {
        if (section != topic.section || &topic == &HelpContents()) continue;
        lines += "<li><a href=\"" + Html(topic.page) + "\">" + Html(topic.title) + "</a></li>\n";
    }
    return lines;
}

std::string CalculatorWindowRows() {
    std::string rows;
    for (const CalculatorPlace& place : CalculatorPlaces()) {
        rows += "<tr><td><a href=\"" + Html(place.helpPage) + "\">" + Html(place.helpTitle) + "</a></td><td>" +
                Html(place.windowCaption) + "</td><td><code>" + Html(place.window) + "</code></td><td>" +
                MenuName(place.menu) + ", " + Html(PlainCaption(place.caption)) + "</td></tr>\n";
    }
    return rows;
}

constexpr std::string_view kOpen = "<!-- help ";
constexpr std::string_view kClose = " -->";

// Replaces every marker line of the page by its list. False, with a message, when a
// marker is not known or its list is empty.
bool FillPage(const std::string& page, std::string& text) {
    std::istringstream in(text);
    std::string out;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        const std::size_t start = line.find(kOpen);
        if (start == std::string::npos) {
            out += line + "\n";
            continue;
        }
        const std::size_t end = line.find(kClose, start + kOpen.size());
        const std::string marker = end == std::string::npos
                                       ? std::string()
                                       : line.substr(start + kOpen.size(), end - start - kOpen.size());
        std::string list;
        constexpr std::string_view kPages = "pages: ";
        if (marker.rfind(kPages, 0) == 0)
            list = PagesOf(std::string_view(marker).substr(kPages.size()));
        else if (marker == "calculator windows")
            list = CalculatorWindowRows();
        if (list.empty()) {
            std::cerr << page << ":" << lineNumber << ": no list for the marker \"" << line << "\"\n";
            return false;
        }
        out += list;
    }
    text = out;
    return true;
}

bool Write(const std::filesystem::path& path, const std::string& text) {
    const std::filesystem::path temporary = path.string() + ".new";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << text;
        file.flush();
        if (!file) {
            std::cerr << "cannot write " << temporary.string() << "\n";
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::cerr << "cannot replace " << path.string() << ": " << error.message() << "\n";
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: kaltor_helplists <folder of the pages> <folder to write them to>\n";
        return 2;
    }
    const std::filesystem::path from = argv[1];
    const std::filesystem::path to = argv[2];
    std::error_code error;
    std::filesystem::create_directories(to, error);
    for (const char* page : {"index.html", "windows.html"}) {
        std::ifstream file(from / page, std::ios::binary);
        if (!file) {
            std::cerr << "cannot read " << (from / page).string() << "\n";
            return 1;
        }
        std::ostringstream text;
        text << file.rdbuf();
        std::string filled = text.str();
        if (!FillPage((from / page).string(), filled) || !Write(to / page, filled)) return 1;
    }
    return 0;
}
