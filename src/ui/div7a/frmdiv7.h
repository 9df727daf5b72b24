#pragma once
#include <memory>
#include <optional>

#include "base/kaltordialog.h"
#include "div7a/benchmarkrates.h"
#include "div7a/div7acalculator.h"
#include "grid/datagrid.h"
#include "grid/gridadapter.h"
#include "report/reportbuttons.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;

namespace kaltor {

class FormBuilder;

// "Division 7A Loan Calculation": a company's loan to a shareholder, the movements of the
// previous income year in a grid, the minimum yearly repayment of the current year, the
// entity files of the File menu and report mode 14. Every cell, button and report goes
// through Div7aRules().
class frmdiv7 : public KaltorDialog {
    Q_OBJECT
public:
    explicit frmdiv7(AppContext& context, QWidget* parent = nullptr);
    ~frmdiv7() override;

    DataGrid* Grid() const { return ssdg1; }
    DataGrid* PlanGrid() const { return ssdplan; }
    const Div7aCase& Case() const { return *case_; }
    const BenchmarkRateTable& Rates() const { return rates_; }

    void Calculate();
    // What Display, Print and Text File do before their window opens: calculate, then the
    // report of the case as it stands, also when the calculation told of a problem.
    std::optional<PreparedReport> PrepareReport(ReportTarget target);
    // Open first offers to save a changed case, as Exit does.
    void OpenFile();
    // True when the case was stored.
    bool SaveFile(bool withoutAsking);
    void DeleteFile();
    void ShowExample();

public slots:
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildGrid();
    void BuildPlanGrid();
    // The shortfall of the year just ended and the plan, as the last calculation left them.
    void ShowShortfall();
    void ShowPlan();
    void ApplyDefaults();
    // Before the case is replaced (Open, Exit, closing the window): asks "Do you want to
    // Save Data File" when a typed figure changed since the window opened or the case was
    // last saved or retrieved. False when the answer was Yes and the save was cancelled or
    // failed: the case must then stay.
    bool OfferToSave();
    // Every control from the case: the boxes, the year lists, the texts of the current
    // year, the audit trail box and the grid.
    void ShowCase();
    void ShowCurrentYear();
    void ShowRemainingTerm();
    void ShowResults();
    void StartYearChosen(int row);
    void CurrentYearChosen(int row);
    void AfterCalculate(const Div7aCalculation& outcome);
    void ShowDiv7aProblem(const Div7aProblem& problem);
    void ClearSchedule();
    void InsertRow();
    void DeleteRow();
    void BackToGrid();
    int YearRow(int yearIndex) const;
    int YearIndexOfRow(int row) const;

    const Div7aCalculator& rules_;
    Div7aCase* case_ = nullptr;
    Div7aCase handled_;      // the case as last opened, saved or retrieved
    bool ownFile_ = false;   // saved or retrieved in this window: Save needs no code
    bool offering_ = false;  // the offer to save is on the screen
    BenchmarkRateTable rates_;
    std::unique_ptr<GridAdapter<MovementRow>> grid_;
    std::unique_ptr<GridAdapter<Div7aPlanYear>> planGrid_;
    ReportButtons* reportButtons_ = nullptr;
    FormBuilder* form_ = nullptr;  // the case's boxes

    QMenuBar* menuBar_ = nullptr;
    QMenu* mnuFile = nullptr;
    QAction* mnuopen = nullptr;
    QAction* mnusave = nullptr;
    QAction* mnusaveas = nullptr;
    QAction* mnudelete = nullptr;
    QAction* mnuexit = nullptr;
    QMenu* mnuReports = nullptr;
    QAction* mnuDisplay = nullptr;
    QAction* mnuPrint = nullptr;
    QAction* mnuTextFile = nullptr;
    QAction* mnuMode = nullptr;

    QLabel* lbldescr = nullptr;
    QLineEdit* txtdescr = nullptr;
    QLabel* lblextra = nullptr;
    QLineEdit* txtextra = nullptr;
    QLabel* lblys = nullptr;
    QListWidget* lstys = nullptr;
    QLabel* lblcy = nullptr;
    QListWidget* lstcy = nullptr;
    QLabel* lblbmi = nullptr;
    QLabel* lblbmiv = nullptr;
    QLabel* lblestimated = nullptr;
    QLabel* lblterm = nullptr;
    QLineEdit* txtterm = nullptr;
    QLabel* lblrterm = nullptr;
    QLabel* lblrtermv = nullptr;
    QLabel* lblobal = nullptr;
    QLineEdit* txtobal = nullptr;
    QLabel* lblnote = nullptr;
    QLabel* lblgrid = nullptr;
    DataGrid* ssdg1 = nullptr;
    QGroupBox* f3dreport = nullptr;
    QCheckBox* c3dbasic = nullptr;
    QPushButton* cmdcalc = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdinsrow = nullptr;
    QPushButton* cmddelRow = nullptr;
    QPushButton* cmdexample = nullptr;
    QPushButton* cmdCancel = nullptr;
    QGroupBox* f3dresults = nullptr;
    QLabel* lbltotint = nullptr;
    QLabel* lbltotalint = nullptr;
    QLabel* lblln = nullptr;
    QLabel* lbllnr = nullptr;
    QLabel* lblmy = nullptr;
    QLabel* lblmyp = nullptr;
    QLabel* lblnointerest = nullptr;
    QGroupBox* f3dshortfall = nullptr;
    QLabel* lblprevmin = nullptr;
    QLabel* lblprevminv = nullptr;
    QLabel* lblprevrep = nullptr;
    QLabel* lblprevrepv = nullptr;
    QLabel* lblshortfall = nullptr;
    QLabel* lblshortfallv = nullptr;
    QLabel* lblsurplus = nullptr;
    QLineEdit* txtsurplus = nullptr;
    QLabel* lbldeemed = nullptr;
    QLabel* lbldeemedv = nullptr;
    QLabel* lblshortfallnote = nullptr;
    QGroupBox* f3dplan = nullptr;
    QLabel* lblplan = nullptr;
    DataGrid* ssdplan = nullptr;
    QCheckBox* c3dplan = nullptr;
    QLabel* lblplannote = nullptr;
    QLabel* lblfile = nullptr;
    QLabel* lblstatus = nullptr;  // what the last save wrote, and where
    QLabel* lbldata = nullptr;
    QLabel* lblselprt = nullptr;
    QLabel* lblprtname = nullptr;
};

}  // namespace kaltor
