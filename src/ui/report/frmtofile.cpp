/*
 * Exports a prepared report to a file. Load asks the user for a target and format and opens the
 * output, then showEvent queues Copy once so the window is painted before the work starts. Copy
 * drives a ReportEngine either through the plain text writer or through table collection for CSV
 * or a workbook, then commits or discards the output and gives the outcome in one message. While
 * copying_ is set, Cancel, Escape and done only raise the session's abort flag, and Copy closes
 * the window itself when the engine returns. Each path in Load that gives up sets the session's
 * reportWidth to -1.
 */
#include "frmtofile.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cerrno>
#include <system_error>

#include "export/xlsxreport.h"
#include "report/csvreport.h"
#include "report/reporttable.h"
#include "report/textreport.h"
#include "shell/codepage.h"
#include "shell/messages.h"

namespace kaltor {

frmToFile::frmToFile(AppContext& context, QWidget* parent, PreparedReport report)
    : KaltorDialog(context, parent), report_(std::move(report)) {
    setObjectName("frmToFile");
    setWindowTitle("Print Report to ASCII File");
    lblStatus = new QLabel(" Processing, Please Wait... ", this);
    lblStatus->setObjectName("lblStatus");
    lblStatus->setAlignment(Qt::AlignCenter);
    lblStatus->hide();
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    cmdCancel->hide();
    lblOutName = new QLabel(this);
    lblOutName->setObjectName("lblOutName");
    lblOutName->hide();
    auto* column = new QVBoxLayout(this);
    column->addStretch();
    column->addWidget(lblStatus);
    column->addWidget(cmdCancel, 0, Qt::AlignHCenter);
    column->addStretch();
    column->addWidget(lblOutName);
    connect(cmdCancel, &QPushButton::clicked, this, &frmToFile::CancelCopy);
    resize(360, 140);
}

// The engine normally lives only inside Copy, which resets it itself; this covers a window
// destroyed while one is still held.
frmToFile::~frmToFile() {
    if (engine_) engine_->CloseReport();
}

QString frmToFile::OutputPath() const { return lblOutName->text(); }

// The callback is moved out and cleared before it runs, so it fires at most once even if Load is
// called again or the callback reenters.
void frmToFile::Loaded() {
    if (onLoaded_) {
        auto callback = std::move(onLoaded_);
        onLoaded_ = nullptr;
        callback();
    }
}

bool frmToFile::Load() {
    // Runs first, so the opener's callback fires before any message box or the modal chooser
    // appears.
    Loaded();
    auto& report = Session().report;
    if (!report_.Known()) {
        ShowInformation(GetPlatform(), Session(), "Report not available");
        report.reportWidth = -1;
        return false;
    }
    report.screenTarget = false;
    ReportDimensions(Session(), report_);
    // A width that is not positive after ReportDimensions means no report can be produced, so
    // nothing is asked of the user.
    if (report.reportWidth <= 0) return false;

    {
        frmToFileSel chooser(Context(), parentWidget());
        chooser.exec();
        // A width of -1 after the chooser has run, or any result but Accepted, abandons the run.
        if (report.reportWidth == -1 || chooser.result() != QDialog::Accepted) {
            report.reportWidth = -1;
            return false;
        }
        lblOutName->setText(chooser.OutputPath());
        format_ = chooser.Format();
    }

    const QString path = lblOutName->text();
    // The name is converted with Qt's local file-name encoding before it becomes a std::filesystem
    // path.
    if (!output_.Open(std::filesystem::path(QFile::encodeName(path).toStdString()))) {
        const std::string reason = output_.Error();
        ShowError(
            GetPlatform(), Session(),
            JoinLines({"Can not open output file " + FromQt(path), "Due to error " + Utf8ToCp1252(reason)}));
        report.reportWidth = -1;
        return false;
    }
    return true;
}

void frmToFile::showEvent(QShowEvent* event) {
    KaltorDialog::showEvent(event);
    if (started_) return;
    started_ = true;
    // A zero-delay timer lets the show finish and the window paint before Copy blocks in the
    // engine; started_ keeps a second show from starting a second copy.
    QTimer::singleShot(0, this, &frmToFile::Copy);
}

void frmToFile::Copy() {
    // Reached when Load failed or was never called: the window just closes.
    if (!output_.IsOpen()) {
        done(QDialog::Rejected);
        return;
    }
    copying_ = true;
    lblStatus->show();
    cmdCancel->show();
    engine_ = std::make_unique<ReportEngine>(Session(), GetPlatform(), report_);
    // The cause goes into this window's one message, with the name of the file kept.
    engine_->SetFailureMessages(false);
    bool written = false;
    std::string failure;
    if (format_ != ReportFileFormat::Text) {
        written = WriteTables(failure);
    } else {
        if (engine_->OpenReport()) written = WriteReportText(*engine_, output_.Stream());
        // Taken even on success, when it is expected to be empty and so not chosen as the reason
        // below.
        failure = engine_->Failure();
    }
    engine_->CloseReport();
    engine_.reset();
    lblStatus->hide();
    cmdCancel->hide();
    copying_ = false;

    // Commit runs only when writing succeeded, because of the short-circuit.
    if (!written || !output_.Commit()) {
        // The spool or the generator failed (the report is incomplete), or the file
        // itself could not be written: the earlier file stays as it was.
        const std::string reason = !failure.empty()         ? failure
                                   : !output_.Error().empty() ? Utf8ToCp1252(output_.Error())
                                                              : std::generic_category().message(EIO);
        // Read before Discard: only when the output is not write-through is an earlier file left
        // untouched, and only then is the user told so.
        const bool kept = output_.Kind() != OutputKind::WriteThrough;
        output_.Discard();
        GetPlatform().Beep();
        std::string text = JoinLines({"Can not write output file " + FromQt(OutputPath()), "Due to error " + reason});
        if (kept) text = JoinLines({text, "The file was left as it was."});
        ShowError(GetPlatform(), Session(), text);
        done(QDialog::Rejected);
        return;
    }
    // The user is told where the report went: the window closes without a trace.
    const std::string where = PathForMessage(PathFromQt(QFileInfo(OutputPath()).absoluteFilePath()));
    // A cancelled text run still commits, so the file holds the lines written up to the cancel.
    std::string told = Session().report.abortRequested
                           ? "Writing was cancelled: the lines written so far are in the text file"
                           : "The report was written to the text file";
    if (format_ == ReportFileFormat::Csv) told = "The report's tables were written to the CSV file";
    if (format_ == ReportFileFormat::Xlsx) told = "The report's tables were written to the Excel workbook";
    ShowInformation(GetPlatform(), Session(), JoinLines({told, where}));
    done(QDialog::Accepted);
}

bool frmToFile::WriteTables(std::string& failure) {
    // Cleared first, so an abort flag left over from an earlier run does not cut this one short.
    Session().report.abortRequested = false;
    ReportTables tables;
    if (!CollectReportTables(*engine_, tables, &failure)) return false;
    // A cancelled run holds part of the tables only: nothing is written.
    if (Session().report.abortRequested) {
        failure = "Writing was cancelled";
        return false;
    }
    if (format_ == ReportFileFormat::Csv) {
        if (tables.tables.empty()) {
            failure = "The report has no table to write";
            return false;
        }
        WriteReportCsv(tables, output_.Stream());
        // The stream's state after writing is the result, so any write error makes the copy fail.
        return static_cast<bool>(output_.Stream());
    }
    std::string bytes;
    if (!ReportTablesXlsx(tables, bytes, &failure)) return false;
    return output_.Write(bytes);
}

void frmToFile::CancelCopy() {
    if (copying_) Session().report.abortRequested = true;
}

void frmToFile::EscapePressed() {
    if (copying_)
        CancelCopy();
    else
        reject();
}

// Outside a copy, any engine is closed and the output discarded before the dialog itself closes;
// Copy's own calls to done take this path.
void frmToFile::done(int result) {
    if (copying_) {
        // Closing mid-copy counts as Cancel; the copy closes the window when it stops.
        CancelCopy();
        return;
    }
    if (engine_) {
        engine_->CloseReport();
        engine_.reset();
    }
    output_.Discard();
    KaltorDialog::done(result);
}

}  // namespace kaltor
