#pragma once
#include <optional>

#include "base/kaltordialog.h"
#include "div7a/benchmarkrates.h"
#include "div7a/div7ayearend.h"
#include "report/reportbuttons.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace kaltor {

// "Division 7A Year End": every entity file of a work folder calculated for one year, with
// the progress of a large folder, Cancel, and the run's report in the viewer, on the
// printer or in a text file.
class frmd7yearend : public KaltorDialog {
    Q_OBJECT
public:
    explicit frmd7yearend(AppContext& context, QWidget* parent = nullptr);

    const Div7aYearEndRun* LastRun() const { return run_ ? &*run_ : nullptr; }
    void Run();
    // The last run's report for the viewer, the printer or a text file; nothing before a run.
    std::optional<PreparedReport> PrepareReport(ReportTarget target);

signals:
    // Before each file of a run, with the files done and the number of files.
    void progressed(int done, int total);

protected:
    void reject() override;

private:
    void BuildControls();
    void ShowRun();

    BenchmarkRateTable rates_;
    std::optional<Div7aYearEndRun> run_;
    bool running_ = false;
    bool cancelRequested_ = false;
    ReportButtons* reportButtons_ = nullptr;

    QLabel* lblfolder = nullptr;
    QLineEdit* txtfolder = nullptr;
    QPushButton* cmdbrowse = nullptr;
    QLabel* lblyear = nullptr;
    QListWidget* lstyear = nullptr;
    QLabel* lblestimated = nullptr;
    QPushButton* cmdrun = nullptr;
    QPushButton* cmdcancel = nullptr;
    QProgressBar* prgrun = nullptr;
    QLabel* lblprogress = nullptr;
    QLabel* lblsummary = nullptr;
    QListWidget* lsterrors = nullptr;
    QPushButton* cmddisplay = nullptr;
    QPushButton* cmdprint = nullptr;
    QPushButton* cmdfile = nullptr;
    QPushButton* cmdexit = nullptr;
};

}  // namespace kaltor
