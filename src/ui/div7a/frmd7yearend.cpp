/*
 * A dialog that runs the Division 7A year-end calculation over every entity file of a work folder
 * for one year. It lists the year ends offered by the session's benchmark rates and preselects the
 * default current year. Run hands the folder, the year and the rates to RunDiv7aYearEnd, whose
 * progress callback updates the bar, processes pending events and stops the run once Cancel or Esc
 * has set cancelRequested_. The finished run is kept in run_. ShowRun redraws the summary, the
 * unreadable-file list and the report buttons from it, and PrepareReport builds the report from
 * the same run.
 */
#include "frmd7yearend.h"

#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "base/plainbutton.h"
#include "div7a/div7acalculator.h"
#include "shell/busypointer.h"
#include "shell/messages.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

// Turns the path's bytes into a QString with Qt's file-name decoding. Run reverses this with
// QFile::encodeName.
QString FromPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

}  // namespace

frmd7yearend::frmd7yearend(AppContext& context, QWidget* parent) : KaltorDialog(context, parent) {
    setObjectName(QStringLiteral("frmd7yearend"));
    setWindowTitle(QStringLiteral("Division 7A Year End"));
    // The rates come through the program's one lookup of its data files.
    BenchmarkRatesLoad load = LoadSessionRates(Session());
    // When the rates cannot be loaded, rates_ keeps its default state and the problem is shown.
    // The year list is then empty, so Run returns at once.
    if (load.table) {
        rates_ = std::move(*load.table);
    } else {
        ShowError(GetPlatform(), Session(), load.problem);
    }
    BuildControls();
    // The rows follow the order of OfferedYearEnds, so a row's text is the year end that Run
    // passes to the calculation.
    for (const int year : rates_.OfferedYearEnds()) lstyear->addItem(QString::number(year));
    if (!rates_.Empty()) {
        const Div7aYears years = DefaultDiv7aYears(SessionCivilDate(Session()), rates_);
        const std::vector<int> offered = rates_.OfferedYearEnds();
        const auto at = std::find(offered.begin(), offered.end(), YearEndOfIndex(years.currentYearIndex));
        // When the default current year is not among the offered year ends, the last row is
        // chosen. For example, with three offered years and no match, row 2 is selected.
        lstyear->setCurrentRow(at == offered.end() ? lstyear->count() - 1 : static_cast<int>(at - offered.begin()));
    }
    txtfolder->setText(FromPath(Session().workDirectory));
    // Before any run, run_ is empty. This sets the prompt text, enables Run and disables Cancel
    // and the three report buttons.
    ShowRun();
}

void frmd7yearend::BuildControls() {
    auto* root = new QVBoxLayout(this);
    auto* choices = new QGridLayout;
    txtfolder = new QLineEdit(this);
    txtfolder->setObjectName(QStringLiteral("txtfolder"));
    txtfolder->setMinimumWidth(420);
    lblfolder = MakeLabel(this, "lblfolder", QStringLiteral("Work &Folder"));
    lblfolder->setBuddy(txtfolder);
    cmdbrowse = MakePlainButton(this, "cmdbrowse", QStringLiteral("&Browse..."));
    lstyear = new QListWidget(this);
    lstyear->setObjectName(QStringLiteral("lstyear"));
    // The fixed height fits four rows of text plus the list's frame, top and bottom.
    lstyear->setFixedHeight((lstyear->fontMetrics().height() + 4) * 4 + 2 * lstyear->frameWidth());
    lstyear->setMaximumWidth(lstyear->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 48);
    lblyear = MakeLabel(this, "lblyear", QStringLiteral("&Year Ending 30 June"));
    lblyear->setBuddy(lstyear);
    lblestimated = MakeLabel(this, "lblestimated", QStringLiteral("Estimated"));
    lblestimated->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    choices->addWidget(lblfolder, 0, 0);
    choices->addWidget(txtfolder, 0, 1);
    choices->addWidget(cmdbrowse, 0, 2);
    choices->addWidget(lblyear, 1, 0, Qt::AlignTop);
    choices->addWidget(lstyear, 1, 1, Qt::AlignLeft);
    choices->addWidget(lblestimated, 1, 2, Qt::AlignTop);
    choices->setColumnStretch(1, 1);
    root->addLayout(choices);

    auto* running = new QHBoxLayout;
    cmdrun = MakePlainButton(this, "cmdrun", QStringLiteral("&Run"));
    cmdcancel = MakePlainButton(this, "cmdcancel", QStringLiteral("&Cancel"));
    prgrun = new QProgressBar(this);
    prgrun->setObjectName(QStringLiteral("prgrun"));
    prgrun->setRange(0, 1);
    prgrun->setValue(0);
    lblprogress = MakeLabel(this, "lblprogress");
    running->addWidget(cmdrun);
    running->addWidget(cmdcancel);
    running->addWidget(prgrun, 1);
    running->addWidget(lblprogress);
    root->addLayout(running);

    lblsummary = MakeLabel(this, "lblsummary");
    lblsummary->setWordWrap(true);
    root->addWidget(lblsummary);
    lsterrors = new QListWidget(this);
    lsterrors->setObjectName(QStringLiteral("lsterrors"));
    lsterrors->setMinimumHeight(120);
    root->addWidget(lsterrors, 1);

    auto* buttons = new QHBoxLayout;
    cmddisplay = MakePlainButton(this, "cmddisplay", QStringLiteral("&Display"));
    cmdprint = MakePlainButton(this, "cmdprint", QStringLiteral("&Print"));
    cmdfile = MakePlainButton(this, "cmdfile", QStringLiteral("&Text File"));
    cmdexit = MakePlainButton(this, "cmdexit", QStringLiteral("E&xit"));
    for (QPushButton* button : {cmddisplay, cmdprint, cmdfile}) buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(cmdexit);
    root->addLayout(buttons);

    setTabOrder(txtfolder, cmdbrowse);
    setTabOrder(cmdbrowse, lstyear);
    setTabOrder(lstyear, cmdrun);
    setTabOrder(cmdrun, cmdcancel);
    setTabOrder(cmdcancel, lsterrors);
    setTabOrder(lsterrors, cmddisplay);
    setTabOrder(cmddisplay, cmdprint);
    setTabOrder(cmdprint, cmdfile);
    setTabOrder(cmdfile, cmdexit);

    connect(txtfolder, &QLineEdit::returnPressed, this, [this] { lstyear->setFocus(Qt::OtherFocusReason); });
    connect(lstyear, &QListWidget::currentRowChanged, this, [this](int row) {
        // The row can be -1 when the list loses its current row, so the Estimated label is then
        // hidden instead of reading a missing item.
        const bool estimated = row >= 0 && rates_.IsEstimated(lstyear->item(row)->text().toInt());
        lblestimated->setVisible(estimated);
    });
    // Activating a year (double-click or Enter) starts a run directly.
    connect(lstyear, &QListWidget::itemActivated, this, [this] { Run(); });
    connect(cmdbrowse, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Work Folder"),
                                                                 txtfolder->text());
        if (!folder.isEmpty()) txtfolder->setText(folder);
        // Focus returns to the folder box whether or not a folder was chosen.
        txtfolder->setFocus(Qt::OtherFocusReason);
    });
    connect(cmdrun, &QPushButton::clicked, this, &frmd7yearend::Run);
    // Cancel only raises the flag. The progress callback reads it between files and returns false
    // to stop the run.
    connect(cmdcancel, &QPushButton::clicked, this, [this] { cancelRequested_ = true; });
    connect(cmdexit, &QPushButton::clicked, this, &QDialog::reject);
    // The report is prepared only when a report button is used, and always from the last finished
    // run.
    reportButtons_ = new ReportButtons(Context(), this, [this](ReportTarget target) { return PrepareReport(target); });
    reportButtons_->Attach(cmddisplay, cmdprint, cmdfile, nullptr);
    resize(820, 480);
}

void frmd7yearend::Run() {
    // running_ refuses a second run started while pending events are processed during a run, for
    // example a click on a year in the list.
    if (running_ || lstyear->currentRow() < 0) return;
    const int yearEnd = lstyear->currentItem()->text().toInt();
    const std::filesystem::path folder = QFile::encodeName(txtfolder->text().trimmed()).toStdString();
    // The state is set before the run starts, so the first processed events already see Run
    // disabled and Cancel enabled and focused.
    running_ = true;
    cancelRequested_ = false;
    cmdcancel->setEnabled(true);
    cmdrun->setEnabled(false);
    cmdcancel->setFocus(Qt::OtherFocusReason);
    Div7aYearEndRun run;
    {
        BusyPointer busy(GetPlatform());
        run = RunDiv7aYearEnd(folder, yearEnd, rates_, Session().dates, [this](std::size_t done, std::size_t total) {
            // The range is set on every call, because the number of files is known only once the
            // calculation reports it.
            prgrun->setRange(0, static_cast<int>(total));
            prgrun->setValue(static_cast<int>(done));
            lblprogress->setText(QStringLiteral("%1 of %2 files").arg(done).arg(total));
            emit progressed(static_cast<int>(done), static_cast<int>(total));
            // Cancel and the window's own painting are noticed between files.
            GetPlatform().ProcessPendingEvents();
            // Returning false asks RunDiv7aYearEnd to stop after the files read so far. The run
            // then comes back marked as cancelled.
            return !cancelRequested_;
        });
    }
    running_ = false;
    // A cancelled run replaces the previous one too, so the report always matches the summary on
    // the screen.
    run_ = std::move(run);
    ShowRun();
    // A folder problem leaves the report buttons disabled (see ShowRun), shows the message and
    // sends the user back to the folder box.
    if (!run_->folderProblem.empty()) {
        ShowError(GetPlatform(), Session(), run_->folderProblem);
        txtfolder->setFocus(Qt::OtherFocusReason);
        return;
    }
    cmddisplay->setFocus(Qt::OtherFocusReason);
}

void frmd7yearend::ShowRun() {
    cmdrun->setEnabled(!running_);
    cmdcancel->setEnabled(running_);
    // Reports are offered only for a run that could read its folder. Before any run, or after a
    // folder problem, the buttons stay disabled.
    const bool reported = run_ && run_->folderProblem.empty();
    for (QPushButton* button : {cmddisplay, cmdprint, cmdfile}) button->setEnabled(reported);
    lsterrors->clear();
    if (!reported) {
        lblsummary->setText(run_ ? ToQt(run_->folderProblem)
                                 : QStringLiteral("Choose the work folder and the year, then press Run."));
        return;
    }
    const Div7aYearEndTotals total = run_->Total();
    const std::size_t clients = run_->ClientTotals().size();
    // Picks the singular word only for exactly one: 1 gives "1 loan", while 0 or 3 give "0 loans"
    // or "3 loans".
    const auto count = [](std::size_t n, const char* one, const char* many) {
        return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
    };
    // For example, three loans over two clients read "3 loans of 2 clients for the year ending 30
    // June …", followed by the totals formatted by MoneyText.
    QString summary = QStringLiteral(
                          "%1 of %2 for the year ending 30 June %3: minimum repayments %4, shortfalls "
                          "of the year before %5.")
                          .arg(count(static_cast<std::size_t>(total.loans), "loan", "loans"),
                               count(clients, "client", "clients"), QString::number(run_->yearEnd),
                               ToQt(MoneyText(total.minimum)), ToQt(MoneyText(total.shortfall)));
    if (!run_->errors.empty()) {
        summary += QStringLiteral(" %1 could not be read (listed below and in the report).")
                       .arg(count(run_->errors.size(), "file", "files"));
    }
    if (run_->cancelled) summary += QStringLiteral(" The run was cancelled: the files read so far.");
    lblsummary->setText(summary);
    // Each unreadable file is listed as its code, two spaces, then its message, after the list was
    // cleared above.
    for (const Div7aYearEndError& error : run_->errors) {
        lsterrors->addItem(ToQt(error.code) + QStringLiteral("  ") + ToQt(error.message));
    }
}

// The target is not used: the viewer, the printer and the text file all get the same prepared
// report.
std::optional<PreparedReport> frmd7yearend::PrepareReport(ReportTarget) {
    if (!run_ || !run_->folderProblem.empty()) return std::nullopt;
    return PrepareDiv7aYearEndReport(*run_);
}

// Exit is connected to QDialog::reject, which is virtual, so during a run both Esc and Exit reach
// this override and only request a cancel.
void frmd7yearend::reject() {
    // Esc during a run stops the run; the window stays.
    if (running_) {
        cancelRequested_ = true;
        return;
    }
    KaltorDialog::reject();
}

}  // namespace kaltor
