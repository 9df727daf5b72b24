#pragma once
#include <QString>
#include <optional>
#include <string>

#include "base/kaltordialog.h"
#include "loans/loancalculator.h"
#include "report/reportbuttons.h"

class QButtonGroup;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace kaltor {

// The window behind the compound, simple and lease/HP calculators. Every box and option
// is typed into the run's LoanCase through the loan rules, which also decide whether
// Calculate is offered; Calculate, Display, Print and File run the rules and show what
// they found.
class LoanWindow : public KaltorDialog {
    Q_OBJECT
public:
    LoanWindow(AppContext& context, LoanKind kind, const QString& caption, QWidget* parent = nullptr);

    LoanKind Kind() const { return kind_; }

    void Calculate();
    // What Display, Print and File do before the report window opens: solve, then the
    // report selection; nothing when either stops.
    std::optional<PreparedReport> PrepareReport();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    // A text box for a field of the loan: its width and key kind from the field table;
    // what is typed goes through the rules.
    QLineEdit* FieldEdit(const char* name, const char* key);
    // The box of a quantity that can be the unknown: the solved value is written into it
    // in full, only what is typed is held to the box's width.
    QLineEdit* UnknownEdit(const char* name, const char* key);
    void AddUnknownRow(QRadioButton* option, QLineEdit* box, UnknownItem unknown);
    // Options of one choice: each button types its id into the field.
    void BindChoice(QButtonGroup* group, const char* key);

    // Types a field through the rules, then shows what follows from it.
    void Typed(const std::string& key, const QString& text);
    // Shows the loan's choices and what follows from them; the lease window adds its own.
    virtual void ShowCase();
    void ApplyCalculateRule();
    // Shows a field's value in its box (the box then types it, which changes nothing).
    void ShowField(const std::string& key);

    // Layout pieces the lease window adds to.
    QVBoxLayout* leftColumn_ = nullptr;
    QGridLayout* amountsGrid_ = nullptr;
    QVBoxLayout* rightColumn_ = nullptr;
    QHBoxLayout* extrasRow_ = nullptr;

    QLabel* lblCname = nullptr;
    QLineEdit* txtCname = nullptr;
    QRadioButton* optPrincipal = nullptr;
    QLineEdit* txtPrincipal = nullptr;
    QRadioButton* optInterest = nullptr;
    QLineEdit* txtInterest = nullptr;
    QRadioButton* optPayment = nullptr;
    QLineEdit* txtNumber = nullptr;
    QRadioButton* optInstal = nullptr;
    QLineEdit* txtPayment = nullptr;
    QLabel* lblselect = nullptr;
    QGroupBox* frmInttyp = nullptr;
    QRadioButton* optAct = nullptr;
    QRadioButton* optR78 = nullptr;
    QGroupBox* frmPmtper = nullptr;
    QPushButton* cmdod = nullptr;
    QPushButton* cmdCalc = nullptr;
    QGroupBox* f3dtotint = nullptr;
    QLabel* lbltotint = nullptr;
    QPushButton* cmdmode = nullptr;
    QPushButton* cmdDisplay = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdtext = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* lblselprt = nullptr;
    QLabel* lblprtname = nullptr;

    QButtonGroup* unknownGroup_ = nullptr;
    QButtonGroup* periodGroup_ = nullptr;

    const LoanCalculator& rules_ = LoanRules();
    LoanCase& loan_;
    bool loading_ = false;  // boxes filled while the window loads type nothing

private:
    void BuildControls();
    void Load();
    void ShowTotalInterest();
    void OpenOtherDetails();

    LoanKind kind_;
    int nextAmountRow_ = 0;
    ReportButtons* reportButtons_ = nullptr;
};

}  // namespace kaltor
