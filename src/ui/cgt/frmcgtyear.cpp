/*
 * Works out one income year's capital gains summary from the register. The entity list writes its
 * choice straight into the register. The earlier-losses grid is copied into the register only when
 * TakeBoxes accepts every row, which happens on Calculate, on a report and on Close. Calculate
 * checks the year, takes the grid, then summarises a copy of the register with that year and the
 * CPI table loaded, and shows three figures. Every report first runs Calculate, so it always
 * reflects the boxes as they stand.
 */
#include "frmcgtyear.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <memory>

#include "base/plainbutton.h"
#include "cgt/incomeyearreport.h"
#include "cgt/registerfile.h"
#include "shell/busypointer.h"
#include "shell/dates.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

constexpr int kYearColumn = 0;
constexpr int kLossColumn = 1;

// The income year the session's date falls in: the year ending 30 June after it.
int SessionIncomeYear(const SessionState& session) {
    const auto date = ParseDate(session.sessionDate, session.dates);
    if (!date) return 0;
    // For example, 15 March 2024 gives 2024, and 1 August 2023 also gives 2024. A session date
    // that cannot be parsed gives 0.
    return date->month >= 7 ? date->year + 1 : date->year;
}

// A label's figure as the return takes it: whole dollars, 0 rather than a dash.
QString Figure(double value) {
    const double whole = WholeDollars(value);
    // Zero skips the mask and shows as a plain 0. Other values get thousands separators, with the
    // mask's padding trimmed off.
    if (whole == 0) return QStringLiteral("0");
    return QString::fromStdString(FormatMasked(whole, "###,###,###,##0")).trimmed();
}

}  // namespace

frmcgtyear::frmcgtyear(AppContext& context, QWidget* parent)
    : KaltorDialog(context, parent), reg_(context.cases.Get<CgtRegisterCase>()) {
    setObjectName(QStringLiteral("frmcgtyear"));
    setWindowTitle(QStringLiteral("Income Year Summary"));
    BuildControls();
    const int year = SessionIncomeYear(Session());
    // The year box is filled only when the session's year is in the supported range; otherwise it
    // is left empty for the user.
    if (year >= kFirstIncomeYear && year <= kLastIncomeYear) txtIncomeYear->setText(QString::number(year));
    // The combo rows were added in EntityType order, so the register's type casts straight to a
    // row. The change handler is already connected and writes the same value back.
    cboEntity->setCurrentIndex(static_cast<int>(reg_.entityType));
    ShowLosses();
}

void frmcgtyear::BuildControls() {
    auto* root = new QVBoxLayout(this);
    auto* boxes = new QGridLayout;
    lblIncomeYear = new QLabel(QStringLiteral("Income &Year (ending 30 June)"), this);
    lblIncomeYear->setObjectName(QStringLiteral("lblIncomeYear"));
    txtIncomeYear = new QLineEdit(this);
    txtIncomeYear->setObjectName(QStringLiteral("txtIncomeYear"));
    txtIncomeYear->setMaxLength(4);
    // A lower bound of 0 lets the user type a year digit by digit; Calculate checks the real
    // range.
    txtIncomeYear->setValidator(new QIntValidator(0, kLastIncomeYear, txtIncomeYear));
    txtIncomeYear->setMaximumWidth(txtIncomeYear->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    lblIncomeYear->setBuddy(txtIncomeYear);
    lblEntity = new QLabel(QStringLiteral("E&ntity"), this);
    lblEntity->setObjectName(QStringLiteral("lblEntity"));
    cboEntity = new QComboBox(this);
    cboEntity->setObjectName(QStringLiteral("cboEntity"));
    for (EntityType type : {EntityType::Individual, EntityType::SuperFund, EntityType::Company, EntityType::Trust})
        cboEntity->addItem(QString::fromLatin1(EntityTypeName(type)));
    lblEntity->setBuddy(cboEntity);
    boxes->addWidget(lblIncomeYear, 0, 0);
    boxes->addWidget(txtIncomeYear, 0, 1, Qt::AlignLeft);
    boxes->addWidget(lblEntity, 1, 0);
    boxes->addWidget(cboEntity, 1, 1, Qt::AlignLeft);
    root->addLayout(boxes);

    lblLosses = new QLabel(QStringLiteral("Earlier Years' Net Capital &Losses"), this);
    lblLosses->setObjectName(QStringLiteral("lblLosses"));
    grdLosses = new QTableWidget(0, 2, this);
    grdLosses->setObjectName(QStringLiteral("grdLosses"));
    grdLosses->setHorizontalHeaderLabels({QStringLiteral("Income Year"), QStringLiteral("Net Capital Loss")});
    grdLosses->horizontalHeader()->setStretchLastSection(true);
    grdLosses->verticalHeader()->setVisible(false);
    // Tab leaves the grid rather than moving between its cells.
    grdLosses->setTabKeyNavigation(false);
    grdLosses->setMinimumHeight(grdLosses->verticalHeader()->defaultSectionSize() * 5);
    lblLosses->setBuddy(grdLosses);
    root->addWidget(lblLosses);
    auto* lossRow = new QHBoxLayout;
    lossRow->addWidget(grdLosses, 1);
    auto* lossButtons = new QVBoxLayout;
    cmdAddLoss = MakePlainButton(this, "cmdAddLoss", QStringLiteral("&Add Year"));
    cmdRemoveLoss = MakePlainButton(this, "cmdRemoveLoss", QStringLiteral("&Remove Year"));
    lossButtons->addWidget(cmdAddLoss);
    lossButtons->addWidget(cmdRemoveLoss);
    lossButtons->addStretch(1);
    lossRow->addLayout(lossButtons);
    root->addLayout(lossRow);

    cmdCalculate = MakePlainButton(this, "cmdCalculate", QStringLiteral("&Calculate"));
    root->addWidget(cmdCalculate, 0, Qt::AlignLeft);
    auto* results = new QGridLayout;
    const auto result = [this, results](int row, QLabel*& value, const char* name, const QString& caption) {
        auto* label = new QLabel(caption, this);
        value = new QLabel(this);
        value->setObjectName(QString::fromLatin1(name));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        results->addWidget(label, row, 0);
        results->addWidget(value, row, 1);
    };
    result(0, lblGains, "lblGains", QStringLiteral("Total current year capital gains (label H)"));
    result(1, lblNetGain, "lblNetGain", QStringLiteral("Net capital gain (label A)"));
    result(2, lblCarried, "lblCarried", QStringLiteral("Net capital losses carried forward (label V)"));
    root->addLayout(results);

    auto* buttons = new QHBoxLayout;
    cmdDisplay = MakePlainButton(this, "cmdDisplay", QStringLiteral("&Display"));
    cmdPrint = MakePlainButton(this, "cmdPrint", QStringLiteral("&Print"));
    cmdTextFile = MakePlainButton(this, "cmdTextFile", QStringLiteral("&Text File"));
    cmdClose = MakePlainButton(this, "cmdClose", QStringLiteral("Cl&ose"));
    buttons->addStretch(1);
    for (QPushButton* button : {cmdDisplay, cmdPrint, cmdTextFile, cmdClose}) buttons->addWidget(button);
    root->addLayout(buttons);

    setTabOrder(txtIncomeYear, cboEntity);
    setTabOrder(cboEntity, grdLosses);
    setTabOrder(grdLosses, cmdAddLoss);
    setTabOrder(cmdAddLoss, cmdRemoveLoss);
    setTabOrder(cmdRemoveLoss, cmdCalculate);
    setTabOrder(cmdCalculate, cmdDisplay);
    setTabOrder(cmdDisplay, cmdPrint);
    setTabOrder(cmdPrint, cmdTextFile);
    setTabOrder(cmdTextFile, cmdClose);
    SetEnterMove(txtIncomeYear, cboEntity);

    connect(cboEntity, &QComboBox::currentIndexChanged, this, [this](int row) {
        // The entity changes the register at once, without waiting for Calculate or Close. A row
        // of -1 from an emptied combo is ignored.
        if (row >= 0) reg_.entityType = EntityTypeFromNumber(row);
    });
    connect(cmdAddLoss, &QPushButton::clicked, this, &frmcgtyear::AddLossRow);
    connect(cmdRemoveLoss, &QPushButton::clicked, this, &frmcgtyear::RemoveLossRow);
    connect(cmdCalculate, &QPushButton::clicked, this, &frmcgtyear::Calculate);
    connect(cmdClose, &QPushButton::clicked, this, [this] {
        // The losses typed are the register's; one that cannot be read keeps the window open.
        if (TakeBoxes()) accept();
    });
    reportButtons_ = new ReportButtons(Context(), this, [this](ReportTarget target) { return PrepareReport(target); });
    // The report buttons get their report from PrepareReport, which recalculates first.
    reportButtons_->Attach(cmdDisplay, cmdPrint, cmdTextFile, nullptr);
}

// Rebuilds the grid from the register, so after TakeBoxes it shows the rows in their sorted,
// stored form.
void frmcgtyear::ShowLosses() {
    grdLosses->setRowCount(0);
    for (const PriorLoss& loss : reg_.priorLosses) {
        const int row = grdLosses->rowCount();
        grdLosses->insertRow(row);
        grdLosses->setItem(row, kYearColumn, new QTableWidgetItem(QString::number(loss.incomeYear)));
        grdLosses->setItem(row, kLossColumn,
                           new QTableWidgetItem(QString::fromStdString(FieldNumberText(loss.amount))));
    }
}

void frmcgtyear::AddLossRow() {
    const int row = grdLosses->rowCount();
    grdLosses->insertRow(row);
    // The new row gets empty items and opens its year cell for editing. A row left blank is
    // skipped by TakeBoxes.
    grdLosses->setItem(row, kYearColumn, new QTableWidgetItem);
    grdLosses->setItem(row, kLossColumn, new QTableWidgetItem);
    grdLosses->setFocus();
    grdLosses->setCurrentCell(row, kYearColumn);
    grdLosses->editItem(grdLosses->item(row, kYearColumn));
}

void frmcgtyear::RemoveLossRow() {
    const int row = grdLosses->currentRow();
    // Nothing is removed when no row is current.
    if (row >= 0) grdLosses->removeRow(row);
    grdLosses->setFocus();
}

void frmcgtyear::Refuse(QWidget* box, const std::string& message) {
    ShowProblem(Problem::Refusal(message));
    box->setFocus();
}

// Checks every row before changing anything. At the first bad row it selects the cell, warns and
// returns false, leaving the register's losses as they were. On success the losses are sorted by
// year, stored and shown again.
bool frmcgtyear::TakeBoxes() {
    std::vector<PriorLoss> losses;
    for (int row = 0; row < grdLosses->rowCount(); ++row) {
        const auto cell = [this, row](int column) {
            const QTableWidgetItem* item = grdLosses->item(row, column);
            return item ? FromQt(item->text().trimmed()) : std::string();
        };
        const std::string yearText = cell(kYearColumn);
        const std::string amountText = cell(kLossColumn);
        // A wholly blank row is skipped; a row with only one cell filled fails one of the checks
        // below.
        if (yearText.empty() && amountText.empty()) continue;
        const double year = LeadingNumber(yearText);
        const std::string line = "Earlier years' losses, row " + std::to_string(row + 1) + ": ";
        // The year must be a whole number in range, so 2021.5 or 1999 is refused.
        if (!IsNumeric(yearText) || year != std::floor(year) || year < kFirstIncomeYear || year > kLastIncomeYear) {
            grdLosses->setCurrentCell(row, kYearColumn);
            Refuse(grdLosses, line + "give the income year as the year it ends in, " +
                                  std::to_string(kFirstIncomeYear) + " to " + std::to_string(kLastIncomeYear) + ".");
            return false;
        }
        const double amount = LeadingNumber(amountText);
        if (!IsNumeric(amountText) || !std::isfinite(amount) || amount < 0 || amount > kMaxPriorLoss) {
            grdLosses->setCurrentCell(row, kLossColumn);
            Refuse(grdLosses,
                   line + "the net capital loss is a number of dollars from 0 to " + PlainNumber(kMaxPriorLoss) + ".");
            return false;
        }
        const int whole = static_cast<int>(year);
        // Each year may appear only once. Because the comparison uses the whole year, 2021 given
        // on two rows is refused at the second.
        if (std::any_of(losses.begin(), losses.end(), [whole](const PriorLoss& l) { return l.incomeYear == whole; })) {
            grdLosses->setCurrentCell(row, kYearColumn);
            Refuse(grdLosses, line + "the year " + yearText + " is given twice.");
            return false;
        }
        losses.push_back({whole, Cents(amount)});
    }
    // Rows 2022 then 2021 are stored as 2021, 2022.
    std::sort(losses.begin(), losses.end(),
              [](const PriorLoss& a, const PriorLoss& b) { return a.incomeYear < b.incomeYear; });
    reg_.priorLosses = std::move(losses);
    ShowLosses();
    return true;
}

bool frmcgtyear::Calculate() {
    // Cleared first, so any refusal below leaves the figures marked as not calculated, even though
    // the labels keep their old text.
    calculated_ = false;
    const std::string yearText = FromQt(txtIncomeYear->text().trimmed());
    const double year = LeadingNumber(yearText);
    if (!IsNumeric(yearText) || year < kFirstIncomeYear || year > kLastIncomeYear) {
        Refuse(txtIncomeYear, "Give the income year as the year it ends in (2024 for 1 July 2023 to 30 June 2024), " +
                                  std::to_string(kFirstIncomeYear) + " to " + std::to_string(kLastIncomeYear) + ".");
        return false;
    }
    // The grid is taken only after the year passes, so a bad year leaves the register's losses
    // unchanged.
    if (!TakeBoxes()) return false;
    {
        BusyPointer busy(GetPlatform());
        // The year, the zeroed priorNetLoss and the CPI table are set on a copy only; the register
        // keeps its own values.
        CgtRegisterCase copy = reg_;
        copy.incomeYear = static_cast<int>(year);
        copy.priorNetLoss = 0;
        LoadCaseCpiTable(copy, Session());
        summary_ = CaseIncomeYearSummary(copy);
    }
    lblGains->setText(Figure(summary_.currentYearGains));
    lblNetGain->setText(Figure(summary_.netCapitalGain));
    lblCarried->setText(Figure(summary_.netLossCarriedForward));
    calculated_ = true;
    return true;
}

std::optional<PreparedReport> frmcgtyear::PrepareReport(ReportTarget) {
    // The report is always of the boxes as they stand.
    if (!Calculate()) return std::nullopt;
    Session().resultsValid = true;
    // The report's data is captured now and shared with the generator, so a report built later
    // still shows this calculation.
    auto figures = std::make_shared<const IncomeYearReportData>(
        IncomeYearReportData{reg_.clientName, reg_.otherDetails, summary_});
    return PreparedReport{kIncomeYearReportMode, kIncomeYearReportWidth,
                          [figures] { return MakeIncomeYearReport(figures); }};
}

}  // namespace kaltor
