/*
 * A dialog that edits and calculates one Division 7A loan case: its details, a movement schedule
 * grid, a repayment plan grid and the shortfall of the year just ended. The case is the Div7aCase
 * held in Cases(). form_ binds the text boxes to its fields, and two GridAdapters bind the grids
 * to its rows and planYears, so typing writes straight into the case. rules_ supplies the cells,
 * the calculation and the report, and rates_ supplies the year ends and benchmark rates. Calculate
 * and PrepareReport both run rules_.Run and then AfterCalculate to redraw the screen. The File
 * menu goes through the entity file windows, and handled_ is the snapshot that decides whether
 * closing or opening asks to save.
 */
#include "frmdiv7.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTime>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "base/formbuilder.h"
#include "base/opendocument.h"
#include "base/plainbutton.h"
#include "div7a/div7aplan.h"
#include "entity/entityfilewindows.h"
#include "shell/busypointer.h"
#include "shell/messages.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

// A figure the calculation writes: framed, to the right.
QLabel* MakeFigure(QWidget* parent, const char* name, int minimumWidth = 120) {
    // A figure starts out as "0" until ShowResults or ShowShortfall writes into it.
    QLabel* label = MakeLabel(parent, name, QStringLiteral("0"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(minimumWidth);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    return label;
}

QAction* MakeAction(QMenu* menu, const char* name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

QListWidget* MakeYearList(QWidget* parent, const char* name) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    const int rowHeight = list->fontMetrics().height() + 4;
    // The fixed height fits five rows plus the frame, so both year lists are the same size.
    list->setFixedHeight(rowHeight * 5 + 2 * list->frameWidth());
    list->setMinimumWidth(list->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 40);
    return list;
}

// "&Balance of Loan as at 01/07/2025": the access key in front of the caption.
QString WithAccessKey(const std::string& caption) { return QStringLiteral("&") + ToQt(caption); }

// Any key other than these four gets the "Loan Balance" caption.
QString ColumnCaption(const std::string& key) {
    if (key == "date") return QStringLiteral("Date");
    if (key == "amount") return QStringLiteral("Amount (*/-)");
    if (key == "principal") return QStringLiteral("Principal");
    if (key == "interest") return QStringLiteral("Interest");
    return QStringLiteral("Loan Balance");
}

}  // namespace

frmdiv7::frmdiv7(AppContext& context, QWidget* parent)
    : KaltorDialog(context, parent), rules_(Div7aRules()), case_(&Cases().Get<Div7aCase>()) {
    setObjectName(QStringLiteral("frmdiv7"));
    setWindowTitle(QStringLiteral("Division 7A Loan Calculation"));
    BenchmarkRatesLoad load = LoadSessionRates(Session());
    if (load.table) {
        rates_ = std::move(*load.table);
    } else {
        ShowError(GetPlatform(), Session(), load.problem);
    }
    BuildControls();
    BuildGrid();
    BuildPlanGrid();
    // Both lists are filled in the order of OfferedYearEnds. YearRow and YearIndexOfRow rely on
    // that order to map between rows and year indexes.
    for (const int year : rates_.OfferedYearEnds()) {
        lstys->addItem(QString::number(year));
        lstcy->addItem(QString::number(year));
    }
    ApplyDefaults();
    // The snapshot is taken after the defaults are applied, so closing an untouched window does
    // not ask to save.
    handled_ = *case_;
    RefreshPrinterLabel();
    // The note stays hidden until a calculation reports a noInterestNote.
    lblnointerest->hide();
    ssdg1->SetCurrentCell(0, 0);
}

// The adapter goes first: hiding the base dialog still commits an open edit.
frmdiv7::~frmdiv7() {
    planGrid_.reset();
    grid_.reset();
}

void frmdiv7::BuildControls() {
    auto* root = new QVBoxLayout(this);

    menuBar_ = new QMenuBar(this);
    mnuFile = menuBar_->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuopen = MakeAction(mnuFile, "mnuopen", QStringLiteral("&Open/Restore File"));
    mnusave = MakeAction(mnuFile, "mnusave", QStringLiteral("&Save File"));
    mnusaveas = MakeAction(mnuFile, "mnusaveas", QStringLiteral("Sa&ve As"));
    mnudelete = MakeAction(mnuFile, "mnudelete", QStringLiteral("&Delete File"));
    mnuFile->addSeparator();
    mnuexit = MakeAction(mnuFile, "mnuexit", QStringLiteral("&Exit"));
    mnuReports = menuBar_->addMenu(QStringLiteral("&Reports"));
    mnuReports->setObjectName(QStringLiteral("mnuReports"));
    mnuDisplay = MakeAction(mnuReports, "mnuDisplay", QStringLiteral("&Display"));
    mnuPrint = MakeAction(mnuReports, "mnuPrint", QStringLiteral("&Print"));
    mnuTextFile = MakeAction(mnuReports, "mnuTextFile", QStringLiteral("&Text File"));
    mnuMode = MakeAction(mnuReports, "mnuMode", QStringLiteral("&Mode"));
    root->setMenuBar(menuBar_);

    // The case: names, term and opening balance on the left, the two year lists and the
    // rate on the right.
    auto* details = new QGridLayout;
    txtdescr = new QLineEdit(this);
    txtdescr->setObjectName(QStringLiteral("txtdescr"));
    lbldescr = MakeLabel(this, "lbldescr", QStringLiteral("Client &Name"));
    lbldescr->setBuddy(txtdescr);
    txtextra = new QLineEdit(this);
    txtextra->setObjectName(QStringLiteral("txtextra"));
    lblextra = MakeLabel(this, "lblextra", QStringLiteral("Extra De&tail"));
    lblextra->setBuddy(txtextra);
    txtterm = new QLineEdit(this);
    txtterm->setObjectName(QStringLiteral("txtterm"));
    txtterm->setMaximumWidth(txtterm->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    lblterm = MakeLabel(this, "lblterm", QStringLiteral("&Original Term of Loan"));
    lblterm->setBuddy(txtterm);
    lblrterm = MakeLabel(this, "lblrterm", QStringLiteral("Remaining Term"));
    lblrtermv = MakeFigure(this, "lblrtermv", 50);
    txtobal = new QLineEdit(this);
    txtobal->setObjectName(QStringLiteral("txtobal"));
    // The maximum width fits fourteen digits.
    txtobal->setMaximumWidth(txtobal->fontMetrics().horizontalAdvance(QString(14, QLatin1Char('0'))) + 16);
    lblobal = MakeLabel(this, "lblobal", QStringLiteral("&Balance of loan from Last year"));
    lblobal->setBuddy(txtobal);

    details->addWidget(lbldescr, 0, 0);
    details->addWidget(txtdescr, 0, 1, 1, 3);
    details->addWidget(lblextra, 1, 0);
    details->addWidget(txtextra, 1, 1, 1, 3);
    details->addWidget(lblterm, 2, 0);
    details->addWidget(txtterm, 2, 1);
    details->addWidget(lblrterm, 2, 2, Qt::AlignRight);
    details->addWidget(lblrtermv, 2, 3, Qt::AlignLeft);
    details->addWidget(lblobal, 3, 0);
    details->addWidget(txtobal, 3, 1, 1, 3, Qt::AlignLeft);
    details->setColumnStretch(3, 1);

    auto* years = new QGridLayout;
    lstys = MakeYearList(this, "lstys");
    lblys = MakeLabel(this, "lblys", QStringLiteral("Year End Loan &Started"));
    lblys->setBuddy(lstys);
    lstcy = MakeYearList(this, "lstcy");
    lblcy = MakeLabel(this, "lblcy", QStringLiteral("&Current Year End"));
    lblcy->setBuddy(lstcy);
    lblbmi = MakeLabel(this, "lblbmi", QStringLiteral("Bench Mark Interest"));
    lblbmiv = MakeFigure(this, "lblbmiv", 70);
    lblestimated = MakeLabel(this, "lblestimated", QStringLiteral("Estimated"));
    lblestimated->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    years->addWidget(lblys, 0, 0);
    years->addWidget(lblcy, 0, 1);
    years->addWidget(lstys, 1, 0);
    years->addWidget(lstcy, 1, 1);
    auto* rate = new QVBoxLayout;
    rate->addWidget(lblbmi);
    rate->addWidget(lblbmiv);
    rate->addWidget(lblestimated);
    rate->addStretch(1);
    years->addLayout(rate, 1, 2);

    auto* top = new QHBoxLayout;
    top->addLayout(details, 3);
    top->addSpacing(24);
    top->addLayout(years, 2);
    root->addLayout(top);

    // The movement schedule and the buttons beside it.
    lblnote = MakeLabel(this, "lblnote", ToQt(kEnterNote));
    lblnote->setStyleSheet(QStringLiteral("font-weight: bold;"));
    root->addWidget(lblnote);
    auto* middle = new QHBoxLayout;
    auto* gridColumn = new QVBoxLayout;
    gridColumn->setSpacing(0);
    lblgrid = MakeLabel(this, "lblgrid");
    lblgrid->setAlignment(Qt::AlignCenter);
    lblgrid->setFrameShape(QFrame::StyledPanel);
    lblgrid->setAutoFillBackground(true);
    lblgrid->setBackgroundRole(QPalette::Mid);
    lblgrid->setMargin(3);
    ssdg1 = new DataGrid(this);
    ssdg1->setObjectName(QStringLiteral("ssdg1"));
    ssdg1->setMinimumHeight(220);
    lblgrid->setBuddy(ssdg1);
    gridColumn->addWidget(lblgrid);
    gridColumn->addWidget(ssdg1, 1);
    middle->addLayout(gridColumn, 1);

    auto* side = new QVBoxLayout;
    cmdcalc = MakePlainButton(this, "cmdcalc", QStringLiteral("Calcul&ate"));
    cmdinsrow = MakePlainButton(this, "cmdinsrow", QStringLiteral("&Insert Row"));
    cmddelRow = MakePlainButton(this, "cmddelRow", QStringLiteral("&Delete Row"));
    cmdClear = MakePlainButton(this, "cmdClear", QStringLiteral("C&lear"));
    cmdexample = MakePlainButton(this, "cmdexample", QStringLiteral("&Example"));
    // "E" belongs to the example.
    cmdCancel = MakePlainButton(this, "cmdCancel", QStringLiteral("E&xit"));
    for (QPushButton* button : {cmdcalc, cmdinsrow, cmddelRow, cmdClear, cmdexample}) side->addWidget(button);
    f3dreport = new QGroupBox(QStringLiteral("Report Option"), this);
    f3dreport->setObjectName(QStringLiteral("f3dreport"));
    c3dbasic = new QCheckBox(QStringLiteral("Include A&udit Trail"), f3dreport);
    c3dbasic->setObjectName(QStringLiteral("c3dbasic"));
    auto* reportLayout = new QVBoxLayout(f3dreport);
    reportLayout->addWidget(c3dbasic);
    side->addSpacing(12);
    side->addWidget(f3dreport);
    side->addStretch(1);
    side->addWidget(cmdCancel);
    middle->addLayout(side);
    root->addLayout(middle, 1);

    // The results and the notes under the grid.
    f3dresults = new QGroupBox(this);
    f3dresults->setObjectName(QStringLiteral("f3dresults"));
    auto* results = new QHBoxLayout(f3dresults);
    lbltotint = MakeLabel(f3dresults, "lbltotint", QStringLiteral("Total Interest"));
    lbltotalint = MakeFigure(f3dresults, "lbltotalint");
    lblln = MakeLabel(f3dresults, "lblln", QStringLiteral("Loan Balance"));
    lbllnr = MakeFigure(f3dresults, "lbllnr");
    lblmy = MakeLabel(f3dresults, "lblmy", QStringLiteral("Minimum Yearly Pmt"));
    lblmyp = MakeFigure(f3dresults, "lblmyp");
    lblmyp->setStyleSheet(QStringLiteral("font-weight: bold;"));
    // The casts give the initializer list a single element type, QWidget*.
    for (QWidget* w : {static_cast<QWidget*>(lbltotint), static_cast<QWidget*>(lbltotalint),
                       static_cast<QWidget*>(lblln), static_cast<QWidget*>(lbllnr), static_cast<QWidget*>(lblmy),
                       static_cast<QWidget*>(lblmyp)}) {
        results->addWidget(w);
    }
    results->addStretch(1);
    root->addWidget(f3dresults);
    lblnointerest = MakeLabel(this, "lblnointerest", ToQt(kNoInterestNote));
    lblnointerest->setStyleSheet(QStringLiteral("color: #b00000;"));
    root->addWidget(lblnointerest);

    // The year just ended against its minimum, and the years to the end of the term.
    auto* beyond = new QHBoxLayout;
    f3dshortfall = new QGroupBox(QStringLiteral("Shortfall of the Year Just Ended"), this);
    f3dshortfall->setObjectName(QStringLiteral("f3dshortfall"));
    auto* shortfall = new QGridLayout(f3dshortfall);
    lblprevmin = MakeLabel(f3dshortfall, "lblprevmin", QStringLiteral("Minimum Repayment"));
    lblprevminv = MakeFigure(f3dshortfall, "lblprevminv");
    lblprevrep = MakeLabel(f3dshortfall, "lblprevrep", QStringLiteral("Repayments Made"));
    lblprevrepv = MakeFigure(f3dshortfall, "lblprevrepv");
    lblshortfall = MakeLabel(f3dshortfall, "lblshortfall", QStringLiteral("Shortfall"));
    lblshortfallv = MakeFigure(f3dshortfall, "lblshortfallv");
    txtsurplus = new QLineEdit(f3dshortfall);
    txtsurplus->setObjectName(QStringLiteral("txtsurplus"));
    lblsurplus = MakeLabel(f3dshortfall, "lblsurplus", QStringLiteral("Compan&y's Distributable Surplus"));
    lblsurplus->setBuddy(txtsurplus);
    lbldeemed = MakeLabel(f3dshortfall, "lbldeemed", QStringLiteral("May Be a Deemed Dividend"));
    lbldeemedv = MakeFigure(f3dshortfall, "lbldeemedv");
    lblshortfallnote = MakeLabel(f3dshortfall, "lblshortfallnote");
    lblshortfallnote->setWordWrap(true);
    lblshortfallnote->setStyleSheet(QStringLiteral("color: #b00000;"));
    const std::initializer_list<std::pair<QWidget*, QWidget*>> shortfallRows = {{lblprevmin, lblprevminv},
                                                                                {lblprevrep, lblprevrepv},
                                                                                {lblshortfall, lblshortfallv},
                                                                                {lblsurplus, txtsurplus},
                                                                                {lbldeemed, lbldeemedv}};
    int shortfallRow = 0;
    // The five caption and figure pairs take rows 0 to 4. The note spans both columns on row 5,
    // and the stretch on row 6 keeps them together at the top.
    for (const auto& [caption, figure] : shortfallRows) {
        shortfall->addWidget(caption, shortfallRow, 0);
        shortfall->addWidget(figure, shortfallRow++, 1);
    }
    shortfall->addWidget(lblshortfallnote, shortfallRow, 0, 1, 2);
    shortfall->setRowStretch(shortfallRow + 1, 1);
    beyond->addWidget(f3dshortfall, 1);

    f3dplan = new QGroupBox(this);
    f3dplan->setObjectName(QStringLiteral("f3dplan"));
    auto* planLayout = new QVBoxLayout(f3dplan);
    lblplan = MakeLabel(f3dplan, "lblplan",
                        QStringLiteral("Plan to t&he End of the Term (each year's repayment paid on 30 June; type a "
                                       "repayment to plan a different one)"));
    ssdplan = new DataGrid(f3dplan);
    ssdplan->setObjectName(QStringLiteral("ssdplan"));
    ssdplan->setMinimumHeight(150);
    lblplan->setBuddy(ssdplan);
    c3dplan = new QCheckBox(QStringLiteral("Include the &Plan in the Report"), f3dplan);
    c3dplan->setObjectName(QStringLiteral("c3dplan"));
    lblplannote = MakeLabel(f3dplan, "lblplannote", ToQt(kPlanEstimatedNote));
    lblplannote->setStyleSheet(QStringLiteral("color: #b00000;"));
    planLayout->addWidget(lblplan);
    planLayout->addWidget(ssdplan, 1);
    planLayout->addWidget(lblplannote);
    planLayout->addWidget(c3dplan);
    beyond->addWidget(f3dplan, 3);
    root->addLayout(beyond, 1);

    auto* bottom = new QGridLayout;
    lblstatus = MakeLabel(this, "lblstatus");
    lblstatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lbldata = MakeLabel(this, "lbldata", ToQt(kSaveNote));
    lbldata->setWordWrap(true);
    lblfile = MakeLabel(this, "lblfile");
    lblfile->setStyleSheet(QStringLiteral("font-weight: bold;"));
    lblselprt = MakeLabel(this, "lblselprt", QStringLiteral("Currently Selected Printer"));
    lblprtname = MakeLabel(this, "lblprtname");
    bottom->addWidget(lbldata, 0, 0, 1, 2);
    bottom->addWidget(lblfile, 0, 2, Qt::AlignRight);
    bottom->addWidget(lblselprt, 1, 0);
    bottom->addWidget(lblprtname, 1, 1);
    bottom->addWidget(lblstatus, 2, 0, 1, 3);
    bottom->setColumnStretch(1, 1);
    root->addLayout(bottom);

    // Each bound key names a field of *case_ as rules_ describes it, and typing into a box writes
    // into that field.
    form_ = MakeForm(this, rules_, *case_);
    form_->Bind(txtdescr, "clientName");
    form_->Bind(txtextra, "otherDetails");
    form_->Bind(txtterm, "originalTerm");
    form_->Bind(txtobal, "openingBalance");
    form_->Bind(txtsurplus, "distributableSurplus");
    // The year lists are bound to the rules' field specs here. Their choices reach the case
    // through StartYearChosen and CurrentYearChosen, connected below.
    BindField(lstys, rules_.FieldOf("startYear"));
    BindField(lstcy, rules_.FieldOf("currentYear"));
    // Typing the term only updates the remaining-term preview. Typing the surplus works out the
    // shortfall and deemed dividend again without a full calculation.
    form_->OnTyped([this](const std::string& key) {
        if (key == "originalTerm") ShowRemainingTerm();
        if (key == "distributableSurplus") {
            WorkOutShortfall(*case_);
            ShowShortfall();
        }
    });
    // Enter moves from box to box and ends in the movement grid.
    form_->EnterChain({txtdescr, txtextra, txtterm, txtobal, ssdg1});
    // Tab goes as the window reads: the boxes, the year lists, the grid (which Tab leaves
    // again), the buttons beside it and Exit last.
    QWidget* previous = txtdescr;
    for (QWidget* next :
         std::initializer_list<QWidget*>{txtextra, txtterm, txtobal, lstys, lstcy, ssdg1, cmdcalc, cmdinsrow, cmddelRow,
                                         cmdClear, cmdexample, c3dbasic, txtsurplus, ssdplan, c3dplan, cmdCancel}) {
        setTabOrder(previous, next);
        previous = next;
    }
    // The filter catches the opening balance's FocusOut (see eventFilter).
    txtobal->installEventFilter(this);

    connect(lstys, &QListWidget::currentRowChanged, this, &frmdiv7::StartYearChosen);
    connect(lstcy, &QListWidget::currentRowChanged, this, &frmdiv7::CurrentYearChosen);
    // The check boxes write straight into the case, so they count in the unsaved-change test and
    // are saved with it.
    connect(c3dbasic, &QCheckBox::toggled, this, [this](bool on) { case_->auditTrail = on; });
    connect(c3dplan, &QCheckBox::toggled, this, [this](bool on) { case_->plan = on; });
    connect(cmdcalc, &QPushButton::clicked, this, [this] {
        Calculate();
        // Setting focus here comes after the focus chosen in AfterCalculate, so a Calculate from
        // the button ends on the client name.
        txtdescr->setFocus(Qt::OtherFocusReason);
    });
    connect(cmdClear, &QPushButton::clicked, this, &frmdiv7::ClearSchedule);
    connect(cmdinsrow, &QPushButton::clicked, this, &frmdiv7::InsertRow);
    connect(cmddelRow, &QPushButton::clicked, this, &frmdiv7::DeleteRow);
    connect(cmdexample, &QPushButton::clicked, this, &frmdiv7::ShowExample);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(mnuopen, &QAction::triggered, this, &frmdiv7::OpenFile);
    // Save passes true, to store without asking when a file name is already known. Save As passes
    // false, so the store window always asks.
    connect(mnusave, &QAction::triggered, this, [this] { SaveFile(true); });
    connect(mnusaveas, &QAction::triggered, this, [this] { SaveFile(false); });
    connect(mnudelete, &QAction::triggered, this, &frmdiv7::DeleteFile);
    connect(mnuexit, &QAction::triggered, this, &QDialog::reject);
    reportButtons_ = new ReportButtons(Context(), this, [this](ReportTarget target) { return PrepareReport(target); });
    // The reports hang on the Reports menu actions, Mode included, instead of on buttons.
    reportButtons_->AttachActions(mnuDisplay, mnuPrint, mnuTextFile, mnuMode);
    resize(1100, 960);
}

void frmdiv7::BuildGrid() {
    std::vector<GridColumn<MovementRow>> columns;
    for (const FieldSpec& cell : rules_.Cells()) {
        const std::string key = cell.key;
        columns.push_back(
            FieldColumn<MovementRow>(ColumnCaption(key), cell)
                .Shows([this, key](const MovementRow& row, int) { return rules_.CellText(row, key, Session().dates); })
                .Commits([this, key](int row, const std::string& text, CellEntry entry) {
                    // The typed text goes through rules_.TypeCell, which checks it and stores it
                    // in the row of case_. The adapter acts on the outcome it returns.
                    return rules_.TypeCell(*case_, row, key, text, entry, Session().dates);
                }));
    }
    // The adapter works over case_->rows. Code that changes those rows directly (clear, insert,
    // delete, open) calls Refresh afterwards.
    grid_ = std::make_unique<GridAdapter<MovementRow>>(ssdg1, case_->rows, std::move(columns), GetPlatform());
    grid_->OnProblem([this](const Problem& problem) { ShowProblem(problem); });
    grid_->OnEscape([this] { reject(); });
}

void frmdiv7::BuildPlanGrid() {
    // Builds a read-only Result column. The rate column is 16 wide and the others 12.
    const auto shown = [](const char* caption, const char* key, std::function<std::string(const Div7aPlanYear&)> text) {
        return FieldColumn<Div7aPlanYear>(QString::fromLatin1(caption),
                                          FieldSpec{.key = key,
                                                    .type = FieldType::Result,
                                                    .width = std::string(key) == "rate" ? 16 : 12,
                                                    .meaning = caption})
            .Shows([text = std::move(text)](const Div7aPlanYear& year, int) { return text(year); });
    };
    // A pointer to member lets one formatter serve the opening, interest, minimum and closing
    // figures.
    const auto money = [](double Div7aPlanYear::*figure) {
        return [figure](const Div7aPlanYear& year) { return Div7aMoneyText(year.*figure); };
    };
    std::vector<GridColumn<Div7aPlanYear>> columns;
    columns.push_back(shown("Year", "year", [](const Div7aPlanYear& y) {
        // Shows the income year as the previous year and two digits. When yearEnd % 100 is 5,
        // adding 100 gives 105 and substr(1) gives "05", so the leading zero is kept.
        return std::to_string(y.yearEnd - 1) + "/" + std::to_string(y.yearEnd % 100 + 100).substr(1);
    }));
    columns.push_back(shown("Rate", "rate", [](const Div7aPlanYear& y) {
        return BenchmarkRateText(y.rate) + (y.estimated ? " Estimated" : "");
    }));
    columns.push_back(shown("Opening Balance", "opening", money(&Div7aPlanYear::opening)));
    columns.push_back(shown("Interest", "interest", money(&Div7aPlanYear::interest)));
    columns.push_back(shown("Minimum", "minimum", money(&Div7aPlanYear::minimum)));
    columns.push_back(
        FieldColumn<Div7aPlanYear>(QStringLiteral("Repayment"), FieldSpec{.key = "repayment",
                                                                          .type = FieldType::Amount,
                                                                          .width = 15,
                                                                          .keyKind = KeyKind::Decimal,
                                                                          .meaning = "repayment"})
            .Shows([](const Div7aPlanYear& y, int) { return Div7aMoneyText(y.repayment) + (y.typed ? " *" : ""); })
            .Commits([this](int row, const std::string& text, CellEntry) {
                const CellOutcome outcome = rules_.TypePlanRepayment(*case_, row, text, rates_);
                // A taken repayment changes the balances of the years after it, so the whole plan
                // is redrawn and the Estimated note is checked again.
                if (outcome.Taken()) ShowPlan();
                return outcome;
            }));
    columns.push_back(shown("Closing Balance", "closing", money(&Div7aPlanYear::closing)));
    columns.push_back(shown("Shortfall", "shortfall", [](const Div7aPlanYear& y) {
        return y.shortfall > 0 ? Div7aMoneyText(y.shortfall) : std::string();
    }));
    planGrid_ = std::make_unique<GridAdapter<Div7aPlanYear>>(ssdplan, case_->planYears, std::move(columns),
                                                             GetPlatform());
    planGrid_->OnProblem([this](const Problem& problem) { ShowProblem(problem); });
    planGrid_->OnEscape([this] { reject(); });
}

void frmdiv7::ShowShortfall() {
    // With no previous minimum, the figure reads "none due" instead of an amount.
    const bool due = case_->previousMinimum.has_value();
    lblprevminv->setText(due ? ToQt(Div7aMoneyText(*case_->previousMinimum)) : QStringLiteral("none due"));
    lblprevrepv->setText(ToQt(Div7aMoneyText(case_->previousRepayments)));
    lblshortfallv->setText(ToQt(Div7aMoneyText(case_->shortfall)));
    lbldeemedv->setText(ToQt(Div7aMoneyText(case_->deemedDividend)));
    lblshortfallnote->setText(ToQt(ShortfallNote(*case_)));
    // The shortfall note shows only when there is a positive shortfall.
    lblshortfallnote->setVisible(case_->shortfall > 0);
}

void frmdiv7::ShowPlan() {
    planGrid_->Refresh();
    // The estimated-rate note shows when any plan year uses an estimated rate.
    const bool estimated = std::any_of(case_->planYears.begin(), case_->planYears.end(),
                                       [](const Div7aPlanYear& y) { return y.estimated; });
    lblplannote->setVisible(estimated);
}

void frmdiv7::ApplyDefaults() {
    *case_ = rules_.NewCase(Session());
    ShowCase();
    ShowResults();
}

int frmdiv7::YearRow(int yearIndex) const {
    const std::vector<int> years = rates_.OfferedYearEnds();
    const auto at = std::find(years.begin(), years.end(), YearEndOfIndex(yearIndex));
    // A year index that is not offered gives -1. setCurrentRow(-1) then leaves the list with no
    // current row.
    return at == years.end() ? -1 : static_cast<int>(at - years.begin());
}

int frmdiv7::YearIndexOfRow(int row) const {
    const std::vector<int> years = rates_.OfferedYearEnds();
    // The row must be a valid row of the year lists. Both handlers return on -1 before calling
    // this.
    return IndexOfYearEnd(years.at(static_cast<std::size_t>(row)));
}

void frmdiv7::ShowCase() {
    {
        // Filling the boxes from the case types nothing back into it.
        const FormBuilder::Quiet quiet(*form_);
        txtdescr->setText(ToQt(case_->clientName));
        txtextra->setText(ToQt(case_->otherDetails));
        txtterm->setText(QString::number(case_->originalTerm));
        txtobal->setText(ToQt(PlainNumber(case_->openingBalance)));
        const QSignalBlocker blockStart(lstys);
        // Blocking the lists keeps StartYearChosen and CurrentYearChosen from running while the
        // case is being shown, so they do not write back into it.
        const QSignalBlocker blockCurrent(lstcy);
        lstys->setCurrentRow(YearRow(case_->startYearIndex));
        lstcy->setCurrentRow(YearRow(case_->currentYearIndex));
        c3dbasic->setChecked(case_->auditTrail);
        c3dplan->setChecked(case_->plan);
        // An empty distributable surplus leaves the box empty, not "0".
        txtsurplus->setText(case_->distributableSurplus ? ToQt(PlainNumber(*case_->distributableSurplus)) : QString());
    }
    // The derived labels and both grids are redrawn only after the quiet scope, from the case as
    // it now stands.
    ShowCurrentYear();
    ShowRemainingTerm();
    grid_->Refresh();
    ShowPlan();
}

void frmdiv7::ShowCurrentYear() {
    lblobal->setText(WithAccessKey(OpeningBalanceCaption(*case_, Session().dates)));
    // Drops the first five characters of the schedule caption and puts "Loan &" in front, which
    // gives the grid label its access key.
    lblgrid->setText(QStringLiteral("Loan &") + ToQt(MovementScheduleCaption(*case_).substr(5)));
    lblbmiv->setText(ToQt(BenchmarkRateText(case_->currentRate)));
    lblestimated->setVisible(rates_.IsEstimated(case_->CurrentYear()));
}

void frmdiv7::ShowRemainingTerm() {
    // The label keeps its figure while the term would be negative.
    if (const std::optional<int> term = RemainingTermPreview(*case_)) lblrtermv->setText(QString::number(*term));
}

void frmdiv7::ShowResults() {
    lbltotalint->setText(ToQt(Div7aMoneyText(case_->totalInterest)));
    lbllnr->setText(ToQt(Div7aMoneyText(case_->closingBalance)));
    lblmyp->setText(ToQt(Div7aMoneyText(case_->minimumRepayment)));
    ShowShortfall();
    ShowPlan();
}

void frmdiv7::StartYearChosen(int row) {
    if (row < 0) return;
    // Choosing the start year changes only the year index and the remaining-term preview. Rates
    // and rows are left alone.
    case_->startYearIndex = YearIndexOfRow(row);
    ShowRemainingTerm();
}

void frmdiv7::CurrentYearChosen(int row) {
    if (row < 0) return;
    // SelectCurrentYear is given the rates with the year. The labels, the term and the grid are
    // then redrawn from the case it changed.
    SelectCurrentYear(*case_, YearIndexOfRow(row), rates_);
    ShowCurrentYear();
    ShowRemainingTerm();
    grid_->Refresh();
}

bool frmdiv7::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the opening balance makes it the opening row's principal and balance.
    if (watched == txtobal && event->type() == QEvent::FocusOut) {
        // By the time focus leaves, form_ has stored the typed value in case_->openingBalance, so
        // that value is applied to the schedule.
        CommitOpeningBalance(*case_, case_->openingBalance);
        grid_->Refresh();
    }
    // The event is still passed on, so the box loses focus as usual.
    return KaltorDialog::eventFilter(watched, event);
}

void frmdiv7::Calculate() {
    Div7aCalculation outcome;
    {
        BusyPointer busy(GetPlatform());
        outcome = rules_.Run(*case_, rates_);
    }
    AfterCalculate(outcome);
}

void frmdiv7::AfterCalculate(const Div7aCalculation& outcome) {
    // The client of the case is the client of the run from now on.
    if (!outcome.problem || !outcome.problem->productNameTitle)
        Cases().Get<CurrentEntityFile>().clientName = case_->clientName;
    // The figures are shown once the calculation has worked them out; a refusal leaves the
    // earlier ones on the screen.
    const bool worked = !outcome.problem || !outcome.problem->stops;
    if (worked) {
        ShowResults();
        // After a calculation that worked, the remaining term comes from the calculation,
        // replacing the preview.
        lblrtermv->setText(QString::number(case_->remainingTerm));
    }
    // The note's visibility changes only when the calculation says something about it. Otherwise
    // it keeps its last state.
    if (outcome.noInterestNote) lblnointerest->setVisible(*outcome.noInterestNote);
    ShowCurrentYear();
    grid_->Refresh();
    // The calculation rewrites the plan's rows whatever it concluded.
    ShowShortfall();
    ShowPlan();
    // A calculation problem takes precedence. A plan problem is shown as a warning on the
    // repayment only when the calculation had none.
    if (outcome.problem) {
        ShowDiv7aProblem(*outcome.problem);
    } else if (!outcome.planProblem.empty()) {
        ShowProblem(Problem::Warn(outcome.planProblem, "repayment"));
    }
    const std::string field = outcome.problem ? outcome.problem->field : std::string();
    // Focus goes to the term box for a stopping term problem, and to the current-year list for any
    // current-year problem. Otherwise it goes to the first column of the grid's current row.
    if (field == "originalTerm" && outcome.problem->stops) {
        txtterm->setFocus(Qt::OtherFocusReason);
    } else if (field == "currentYearIndex") {
        lstcy->setFocus(Qt::OtherFocusReason);
    } else {
        ssdg1->SetCurrentCell(ssdg1->CurrentRow(), 0);
        ssdg1->FocusCell();
    }
}

void frmdiv7::ShowDiv7aProblem(const Div7aProblem& problem) {
    if (problem.beep) GetPlatform().Beep();
    // A problem flagged productNameTitle is titled with the product name, and any other with the
    // session's message title.
    GetPlatform().ShowMessage(problem.kind, MessageButtons::Ok,
                              problem.productNameTitle ? Session().productName : Session().messageTitle,
                              problem.message);
}

std::optional<PreparedReport> frmdiv7::PrepareReport(ReportTarget) {
    Div7aCalculation outcome;
    PreparedReport report;
    {
        BusyPointer busy(GetPlatform());
        outcome = rules_.Run(*case_, rates_);
        // The report is taken from the case after the run, while the busy pointer is still up.
        // Messages from AfterCalculate come after it is gone.
        report = rules_.Report(*case_, rates_);
    }
    AfterCalculate(outcome);
    // The report shows the case as it stands, also after the calculation stopped short.
    return report;
}

void frmdiv7::ClearSchedule() {
    // Qualified with kaltor:: because the member ClearSchedule hides the free function of the same
    // name.
    kaltor::ClearSchedule(*case_);
    case_->planYears.clear();
    case_->previousMinimum.reset();
    // The shortfall figures are reset with the schedule, so ShowResults shows zeros and "none
    // due".
    case_->previousRepayments = case_->shortfall = case_->deemedDividend = 0;
    ShowResults();
    lblnointerest->hide();
    grid_->Refresh();
    ssdg1->SetCurrentCell(0, 0);
    ssdg1->FocusCell();
}

void frmdiv7::InsertRow() {
    // The row is inserted at the grid's current row. Delete below removes the current row. Either
    // way the grid is redrawn from case_->rows.
    InsertMovementRow(*case_, ssdg1->CurrentRow());
    BackToGrid();
}

void frmdiv7::DeleteRow() {
    DeleteMovementRow(*case_, ssdg1->CurrentRow());
    BackToGrid();
}

void frmdiv7::BackToGrid() {
    grid_->Refresh();
    ssdg1->FocusCell();
}

void frmdiv7::ShowExample() {
    // The example file's name is appended directly to the program directory.
    OpenDocument(GetPlatform(), Session().programDirectory + kDiv7aExampleFileName);
}

void frmdiv7::OpenFile() {
    // Stops when the user chose to save and the save did not store, or when the save question is
    // already up.
    if (!OfferToSave()) return;
    // A file is read over the defaults. Until one is read the window goes on showing the case
    // (the grid keeps its picture), and Cancel gives the case back as it was, a cell being
    // typed in included.
    ssdg1->CommitEdit();
    // The copy includes the cell committed just before, so a cancelled open gives back exactly
    // what was typed.
    const Div7aCase typed = *case_;
    *case_ = rules_.NewCase(Session());
    // The grid is frozen while case_ holds the defaults, so the retrieve window opens over the old
    // picture.
    ssdg1->setUpdatesEnabled(false);
    planGrid_->Refresh();
    const bool retrieved = OpenDiv7aFileWindow(Context(), this, EntityFileMode::Retrieve);
    ssdg1->setUpdatesEnabled(true);
    if (!retrieved) {
        *case_ = typed;
        grid_->Refresh();
        ShowPlan();
        return;
    }
    const std::string& code = Cases().Get<CurrentEntityFile>().entityCode;
    lblfile->setText(QStringLiteral("File Loaded: ") + QFile::decodeName(QByteArray::fromStdString(code)));
    lblstatus->clear();
    // The stored years choose their rates; the stored schedule keeps its own opening date.
    ApplyYearRates(*case_, rates_);
    ShowCase();
    // Calculating before taking the snapshot means the worked-out figures do not count as an
    // unsaved change.
    Calculate();
    handled_ = *case_;
    // From now on Save, and the save offered on close, may store to this file without asking.
    ownFile_ = true;
}

bool frmdiv7::SaveFile(bool withoutAsking) {
    // What is on the screen is what is saved: a cell being typed in too.
    ssdg1->CommitEdit();
    const EntityStoreOutcome outcome = OpenDiv7aStoreWindow(
        Context(), this, withoutAsking && !Cases().Get<CurrentEntityFile>().fileName.empty());
    // A cancelled store wrote nothing and says nothing.
    if (!outcome.stored && !outcome.failed) return false;
    if (outcome.stored) {
        handled_ = *case_;
        ownFile_ = true;
    }
    // When the store gave no path, the message says "the file" instead.
    const QString path =
        outcome.path.empty()
            ? QStringLiteral("the file")
            : QFileInfo(QFile::decodeName(QByteArray::fromStdString(outcome.path.string()))).absoluteFilePath();
    // The time tells one save from the next of the same file.
    const QString time = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    if (outcome.stored) {
        lblstatus->setStyleSheet(QString());
        lblstatus->setText(QStringLiteral("Division 7A case saved to %1 at %2").arg(path, time));
    } else {
        lblstatus->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
        lblstatus->setText(QStringLiteral("NOT saved: %1 could not be written at %2").arg(path, time));
    }
    // True only when the case was stored. A failure is reported in the status line and gives
    // false.
    return outcome.stored;
}

bool frmdiv7::OfferToSave() {
    ssdg1->CommitEdit();
    // A second close while the question is up waits for its answer.
    if (offering_) return false;
    // An unchanged case needs no question. SameTypedCase compares it with the snapshot taken at
    // the last open, save or start.
    if (SameTypedCase(*case_, handled_)) return true;
    offering_ = true;
    const MessageAnswer answer = Ask(GetPlatform(), Session(), MessageKind::WarningQuestion, MessageButtons::YesNo,
                                     "Do you want to Save Data File");
    // A case never saved here goes through the store window, so that its code is chosen
    // rather than taken from whatever file another window handled last.
    const bool go = answer != MessageAnswer::Yes || SaveFile(ownFile_);
    // The flag is cleared after the answer, so the next close can ask again.
    offering_ = false;
    return go;
}

void frmdiv7::DeleteFile() {
    // Deleting a stored file leaves the case on the screen as it is.
    OpenDiv7aFileWindow(Context(), this, EntityFileMode::Delete);
}

void frmdiv7::done(int result) {
    // Every way of closing passes through done, so an unsaved case is offered for saving first. A
    // refused offer keeps the window open.
    if (!OfferToSave()) return;
    // The client of the case is no longer the client of the run.
    Cases().Get<CurrentEntityFile>().clientName.clear();
    KaltorDialog::done(result);
}

}  // namespace kaltor

KALTOR_WINDOW_OPENER(frmdiv7)
