/*
 * Feeds the manual file into the report spool as a report generator. Generate builds one heading
 * (the centred title over a centred rule of '=' of the same length), opens the file in binary mode
 * and appends every line. It then closes the file and marks generation done, all in a single call.
 * file_ may be closed by Generate, Finish or the destructor, whichever runs first. CloseFile sets
 * it to null, so repeated closes do nothing.
 */
#include "report/manualreport.h"

#include <cerrno>
#include <memory>
#include <system_error>

namespace kaltor {

namespace {

constexpr std::size_t kChapterRuleLength = 79;

}  // namespace

ManualReport::~ManualReport() {
    CloseFile();
}

void ManualReport::CloseFile() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

bool ManualReport::ReadLine(std::string& line) {
    line.clear();
    int c = 0;
    bool any = false;
    while ((c = std::getc(file_)) != EOF) {
        any = true;
        if (c == '\n') break;
        // Anything past the longest line a spool record holds would be cut anyway.
        if (line.size() <= static_cast<std::size_t>(kMaxLineLength)) line.push_back(static_cast<char>(c));
    }
    // A read error is thrown rather than treated as end of file. The engine catches it in
    // RunGenerator, and GeneratorFailed then calls Finish, which closes the file.
    if (std::ferror(file_)) throw std::system_error(EIO, std::generic_category(), "reading the manual");
    // Only one trailing CR is removed, so lines ending in LF and lines ending in CRLF give the
    // same text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // any is true when a last line has no LF, so that line is still returned. The result is false
    // only when no byte at all was read.
    return any;
}

void ManualReport::Generate(ReportEngine& engine) {
    Platform& platform = engine.GetPlatform();
    platform.SetBusy(true);
    const std::string title = Title();
    engine.BuildHeading({engine.Centred(title), engine.Centred(std::string(title.size(), '='))});

    const std::string path = engine.Session().programDirectory + FileName();
    // errno is cleared first so that a stale value is never reported. ENOENT stands in when fopen
    // sets none.
    errno = 0;
    file_ = std::fopen(path.c_str(), "rb");
    if (file_ == nullptr) {
        throw std::system_error(errno != 0 ? errno : ENOENT, std::generic_category(), "opening " + path);
    }
    const bool screen = engine.Session().report.screenTarget;
    std::string line;
    while (ReadLine(line)) {
        // On screen, a chapter line becomes a rule of 79 '='. On any other target it becomes
        // PageBreakRecord(0), and a keep-together count of 0 always starts a new page in
        // StartsNewPage.
        if (!line.empty() && line[0] == kFormFeed) {
            engine.AppendReportLine(screen ? std::string(kChapterRuleLength, '=') : PageBreakRecord(0));
            engine.AppendReportLine(line.substr(1));
        } else {
            engine.AppendReportLine(line);
        }
    }
    CloseFile();
    platform.SetBusy(false);
    engine.SetGenerationDone();
}

void ManualReport::Finish(ReportEngine&) {
    CloseFile();
}

PreparedReport PrepareManualReport() {
    return {kManualReportMode, kManualReportWidth, [] { return std::make_unique<ManualReport>(); }};
}

}  // namespace kaltor
