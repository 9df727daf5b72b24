#pragma once
#include <optional>

#include "base/kaltordialog.h"
#include "cgt/cgtregistercalculator.h"
#include "report/reportbuttons.h"

class QAction;
class QCloseEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenuBar;
class QToolBar;

namespace kaltor {

// "Capital Gains Module": the entity of the capital gains register (client, other
// details, year end, entity type), with the way to its parcels (the data entry), the CPI
// table, the register files and the capital profits schedule (report mode 7).
class frmcgtmain : public KaltorDialog {
    Q_OBJECT
public:
    explicit frmcgtmain(AppContext& context, QWidget* parent = nullptr);

    CgtRegisterCase& Register() { return reg_; }

    // File / New.
    void NewRegister();
    // File / Save: the current file's code without asking, else the store window.
    void SaveRegisterFile();
    void OpenDataEntry();
    void OpenCpiWindow();
    // Exit (also Esc and closing the window): offers to save a register with rows, then
    // empties its rows.
    void Exit();
    // Display, Print and Text File: the schedule of the register as it stands.
    std::optional<PreparedReport> PrepareReport(ReportTarget target);

protected:
    void EscapePressed() override { Exit(); }
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void BuildControls();
    void ShowEntity();
    void Typed(QLineEdit* box, const std::string& key);
    void Left(QLineEdit* box, const std::string& key);
    void StoreAs();
    void Retrieve();
    void Delete();

    CgtRegisterCase& reg_;
    bool exiting_ = false;
    ReportButtons* reportButtons_ = nullptr;

    QMenuBar* menuBar_ = nullptr;
    QAction* mnuNew = nullptr;
    QAction* mnuOpen = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuSaveAs = nullptr;
    QAction* mnuDelete = nullptr;
    QAction* mnuDataInput = nullptr;
    QAction* mnuDisplay = nullptr;
    QAction* mnuPrint = nullptr;
    QAction* mnuTextFile = nullptr;
    QAction* mnuMode = nullptr;
    QAction* mnuUpdateCpi = nullptr;
    QAction* mnuExit = nullptr;

    QToolBar* tbrcgt = nullptr;
    QAction* tbrNew = nullptr;
    QAction* tbrOpen = nullptr;
    QAction* tbrSaveAs = nullptr;
    QAction* tbrSave = nullptr;
    QAction* tbrDataEntry = nullptr;
    QAction* tbrView = nullptr;
    QAction* tbrPrint = nullptr;

    QLabel* lblCname = nullptr;
    QLineEdit* txtCname = nullptr;
    QLabel* lblodet = nullptr;
    QLineEdit* txtodet = nullptr;
    QLabel* lblyend = nullptr;
    QLineEdit* txtyend = nullptr;
    QLabel* lblcgtype = nullptr;
    QListWidget* lstcgtype = nullptr;
    QLabel* lblselprt = nullptr;
    QLabel* lblprtname = nullptr;
};

}  // namespace kaltor
