#pragma once
#include <memory>
#include <optional>
#include <string>

#include "base/kaltordialog.h"
#include "general/columnaddercalculator.h"
#include "grid/gridadapter.h"
#include "report/reportbuttons.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kaltor {

// "Column Adder": an adding-machine tape of up to 500 amounts typed one under another in
// a grid, with the running total, printed as report mode 9. Double-clicking the total
// starts the maker's staff-only import of amounts from a file.
class frmcadd : public KaltorDialog {
    Q_OBJECT
public:
    explicit frmcadd(AppContext& context, QWidget* parent = nullptr);
    ~frmcadd() override;

    // What Display, Print and File do before their window opens.
    std::optional<PreparedReport> PrepareReport();
    // &Clear, after asking.
    void Clear();
    // The staff-only import: the notice, the access code, the file's path, the rows.
    void Import();
    // &Exit, Esc and the close box: only a Yes to the question closes the window.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildGrid();
    void Load();
    void ShowTotal();
    void RunReport(ReportTarget target);
    // The grid shows the tape as it stands and takes the focus.
    void BackToGrid();
    // A line of text from a small modal input box; nothing when it is cancelled.
    std::optional<QString> AskText(const char* name, const QString& title, const QString& label, bool secret);

    const ColumnAdderCalculator& rules_ = ColumnAdderRules();
    ColumnAdder& adder_;
    std::unique_ptr<GridAdapter<double>> grid_;

    QLineEdit* txthead = nullptr;
    DataGrid* ssdadd = nullptr;
    QCheckBox* c3dimp = nullptr;
    QGroupBox* f3dtot = nullptr;
    QLabel* lbltotal = nullptr;
    QPushButton* cmdmode = nullptr;
    QPushButton* cmddisplay = nullptr;
    QPushButton* Cmdprint = nullptr;
    QPushButton* cmdtext = nullptr;
    QPushButton* cmdclear = nullptr;
    QPushButton* cmdcancel = nullptr;
    ReportButtons* reportButtons_ = nullptr;
    bool loading_ = false;
};

}  // namespace kaltor
