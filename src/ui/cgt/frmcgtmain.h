#pragma once
#include <filesystem>
#include <optional>

#include "base/kaltordialog.h"
#include "cgt/cgtregistercalculator.h"
#include "entity/entityfilewindows.h"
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
// table, the register files, the capital profits schedule (report mode 7) and the income
// year's summary.
class frmcgtmain : public KaltorDialog {
    Q_OBJECT
public:
    explicit frmcgtmain(AppContext& context, QWidget* parent = nullptr);

    CgtRegisterCase& Register() { return reg_; }

    // File / New: after the offer to save a changed register (as Exit makes it).
    void NewRegister();
    // File / Save: to the file the register was read from or stored to in this window,
    // without asking; else the store window. True when it was stored.
    bool SaveRegisterFile();
    void OpenDataEntry();
    void OpenCpiWindow();
    // Income Year Summary: the year's net capital gain; the entity and the earlier losses
    // set there are the register's.
    void OpenIncomeYearSummary();
    // Trades: selling part of a holding, and a broker's file of trades.
    void OpenSellWindow();
    void OpenImportWindow();
    // Exit (also Esc and closing the window): offers to save a register changed since it
    // was last saved or retrieved here (one never saved or retrieved, when it has rows),
    // then empties its rows. A save offered and not done keeps the window open.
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
    // Whether Exit would offer to save.
    bool Unsaved() const;
    // Before the register is replaced (New, Open, Exit): asks "Do you want to Save Data
    // File" when it changed. False when the answer was Yes and the save was cancelled or
    // failed: the register must then stay as it is.
    bool OfferToSave();
    // The register is now what `file` holds.
    void Handled(const std::filesystem::path& file);
    // Says in the status line (in a message when the window is closing) where a save wrote,
    // or that it failed; true when it was stored.
    bool ShowSaved(const EntityStoreOutcome& outcome);

    CgtRegisterCase& reg_;
    // The file the register was read from or stored to in this window, and the register
    // as it was then.
    std::filesystem::path ownFile_;
    CgtRegister handled_;
    bool exiting_ = false;
    ReportButtons* reportButtons_ = nullptr;

    QMenuBar* menuBar_ = nullptr;
    QAction* mnuNew = nullptr;
    QAction* mnuOpen = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuSaveAs = nullptr;
    QAction* mnuDelete = nullptr;
    QAction* mnuDataInput = nullptr;
    QAction* mnuSellPart = nullptr;
    QAction* mnuImportTrades = nullptr;
    QAction* mnuDisplay = nullptr;
    QAction* mnuPrint = nullptr;
    QAction* mnuTextFile = nullptr;
    QAction* mnuMode = nullptr;
    QAction* mnuUpdateCpi = nullptr;
    QAction* mnuIncomeYear = nullptr;
    QAction* mnuExit = nullptr;

    QToolBar* tbrcgt = nullptr;
    QAction* tbrNew = nullptr;
    QAction* tbrOpen = nullptr;
    QAction* tbrSaveAs = nullptr;
    QAction* tbrSave = nullptr;
    QAction* tbrDataEntry = nullptr;
    QAction* tbrView = nullptr;
    QAction* tbrPrint = nullptr;
    QAction* tbrIncomeYear = nullptr;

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
    QLabel* lblstatus = nullptr;
};

}  // namespace kaltor
