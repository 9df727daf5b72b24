#pragma once
#include <cstdio>
#include <string>

#include "report/reportengine.h"

namespace kaltor {

constexpr int kManualReportMode = 6;
constexpr int kManualReportWidth = 85;

// The program manual (ProgramDirectory + "KLW.MAN") as a report. A line that starts
// with a form feed begins a new chapter: on screen a row of 79 "=", elsewhere a
// page-break record; the rest of that line follows as an ordinary line.
class ManualReport : public ReportGenerator {
public:
    ~ManualReport() override;
    void Generate(ReportEngine& engine) override;
    void Finish(ReportEngine& engine) override;

    static std::string FileName() { return "KLW.MAN"; }
    static std::string Title() { return "KALTOR MANUAL"; }

private:
    void CloseFile();
    // One line without its LF or CRLF end; false at the end of the file.
    bool ReadLine(std::string& line);

    std::FILE* file_ = nullptr;
};

// The manual, ready for a reader.
PreparedReport PrepareManualReport();

}  // namespace kaltor
