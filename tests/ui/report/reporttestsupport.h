#pragma once
// Shared by the report window tests: a small report whose lines, heading codes,
// pace of generation and failure point each test sets, a scratch session, and
// a way to answer the modal windows the code under test opens.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/appcontext.h"
#include "recordingplatform.h"
#include "report/manualreport.h"
#include "report/reportengine.h"
#include "shell/session.h"

namespace kaltor::testing {

constexpr int kTestMode = 9;

struct TestReport {
    int width = 85;
    std::vector<std::string> heading{"TEST REPORT", "==========="};
    // Heading set 2, used from line index codeTwoFrom on (-1: never).
    std::vector<std::string> headingTwo{"SECOND PART"};
    int codeTwoFrom = -1;
    std::vector<std::string> lines;
    std::size_t chunk = 0;  // lines appended per generator call (0: all in one)
    int failAt = -1;        // the generator throws before appending this line
};

inline TestReport& Report() {
    static TestReport report;
    return report;
}

class TestGenerator : public ReportGenerator {
public:
    void Generate(ReportEngine& engine) override {
        const TestReport& report = Report();
        engine.BuildHeading(report.heading);
        const std::size_t end =
            report.chunk == 0 ? report.lines.size() : std::min(report.lines.size(), next_ + report.chunk);
        for (; next_ < end; ++next_) {
            if (report.failAt >= 0 && next_ == static_cast<std::size_t>(report.failAt)) {
                throw std::runtime_error("test generator failed");
            }
            if (report.codeTwoFrom >= 0 && next_ == static_cast<std::size_t>(report.codeTwoFrom)) {
                engine.Heading().SetLines(2, report.headingTwo);
                engine.SetHeadingCode(2);
            }
            engine.AppendReportLine(report.lines[next_]);
        }
        if (next_ >= report.lines.size()) engine.SetGenerationDone();
    }

private:
    std::size_t next_ = 0;
};

// The report a reader is handed for a mode: the test report (at its width as it stands
// now), the manual, or for any other mode none.
inline PreparedReport TestPrepared(int mode = kTestMode) {
    if (mode == kTestMode) return {kTestMode, Report().width, [] { return std::make_unique<TestGenerator>(); }};
    if (mode == kManualReportMode) return PrepareManualReport();
    return {mode, 85, {}};
}

// "Line 0001 ..." padded to the width with a pattern that shows where a line was cut.
inline std::vector<std::string> NumberedLines(int count, int width = 80) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) {
        std::string line = "Line " + std::to_string(10000 + i).substr(1);
        while (static_cast<int>(line.size()) < width) line += static_cast<char>('a' + line.size() % 26);
        lines.push_back(line);
    }
    return lines;
}

// A session in a scratch directory; the spool goes to its own temp folder.
// The system's temp folder as it was before any test pointed TMPDIR elsewhere.
inline QString BaseTempPath() {
    static const QString base = QDir::tempPath();
    return base;
}

struct Scratch {
    QTemporaryDir root{BaseTempPath() + "/kaltor-report-XXXXXX"};
    QString spoolDir;
    SessionState session;
    RecordingPlatform platform;
    AppContext context{session, platform};

    Scratch() {
        spoolDir = root.filePath("tmp");
        QDir().mkpath(spoolDir);
        qputenv("TMPDIR", QFile::encodeName(spoolDir));
        session.settingsPath = QFile::encodeName(root.filePath("QUOREL.INI")).toStdString();
        session.programDirectory = QFile::encodeName(root.path()).toStdString() + "/";
        session.report.reportMode = kTestMode;
        Report() = TestReport{};
    }
    QStringList SpoolFiles() const { return QDir(spoolDir).entryList(QDir::Files | QDir::Hidden); }
    void WriteSettings(const QByteArray& text) {
        QFile file(root.filePath("QUOREL.INI"));
        if (file.open(QIODevice::WriteOnly)) file.write(text);
    }
};

// Runs `act` on the first modal window of type W that comes up (polling, since
// the code under test opens it with exec()). A window that `act` leaves open (a
// failed check returns early) is closed, so a failing test never hangs in exec().
// The generous wait keeps the poll alive on a machine busy with other builds.
template <typename W>
void WhenModal(std::function<void(W*)> act, int attempts = 6000) {
    auto* timer = new QTimer;
    auto left = std::make_shared<int>(attempts);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act, left] {
        if (auto* window = qobject_cast<W*>(QApplication::activeModalWidget());
            window && window->isVisible()) {
            timer->stop();
            timer->deleteLater();
            QPointer<W> guard(window);
            act(window);
            if (guard && guard->isVisible()) guard->reject();
        } else if (--*left <= 0) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
}

}  // namespace kaltor::testing
