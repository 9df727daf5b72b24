#pragma once
// A report of numbered body lines under a heading with the page place, for the
// printing tests, and a reader of the PDF files they print.
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "report/reportengine.h"

namespace kaltor {

class NumberedReport : public ReportGenerator {
public:
    explicit NumberedReport(int lines) : lines_(lines) {}
    void Generate(ReportEngine& engine) override {
        engine.BuildHeading({engine.Centred("PRINT TEST REPORT"), "Calculated on 01/07/2024" +
                                                                      std::string(50, ' ') + "\\p",
                             std::string(static_cast<std::size_t>(engine.Width()), '=')});
        for (int i = 1; i <= lines_; ++i) engine.AppendReportLine(BodyLine(i));
        engine.SetGenerationDone();
    }
    static std::string BodyLine(int i) {
        std::string n = std::to_string(i);
        return "Body line " + std::string(4 - n.size(), '0') + n + " amount " + std::to_string(i * 25) + ".00";
    }

private:
    int lines_;
};

inline PreparedReport NumberedReportOf(int mode, int lines, int width = 85) {
    return {mode, width, [lines] { return std::make_unique<NumberedReport>(lines); }};
}

// The text of each page of a PDF file (pdftotext); empty when the tool is missing.
inline QStringList PdfPages(const QString& path) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) return {};
    QProcess process;
    process.start("pdftotext", {"-layout", path, "-"});
    process.waitForFinished(60000);
    QString text = QString::fromUtf8(process.readAllStandardOutput());
    QStringList pages = text.split(QChar('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

}  // namespace kaltor
