#pragma once
#include <QString>

#include "base/kaltordialog.h"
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

struct LoanCase;

// A box of an unknown quantity: typing is limited to maxLength characters, the solved value is not.
QLineEdit* MakeUnknownBox(QWidget* parent, const char* name, int maxLength);

// The window behind the compound, simple and lease/HP calculators. Every box
// writes straight into the session's LoanCase as it changes; one quantity is
// marked unknown and Calculate hands the case to LoanSolver.
class LoanWindow : public KaltorDialog {
    Q_OBJECT
public:
    LoanWindow(AppContext& context, short loanKind, const QString& caption, const QString& calcCaption,
               QWidget* parent = nullptr);

    short LoanKind() const { return loanKind_; }

    void Calculate();
    // What Display, Print and File do before the report window opens; false stops them.
    bool PrepareReport(ReportTarget target);

protected:
    LoanCase& Loan();

    // Adds an unknown option with its box to the amounts grid.
    void AddUnknownRow(QRadioButton* option, QLineEdit* box, short unknown);
    void ApplyCalculateRule();
    // Stores the numeric value of an amount box, applies the Calculate rule, then rounds.
    void AmountTyped(double& field, const QString& text, double step);

    // The lease window extends these.
    virtual QLineEdit* UnknownBox(short unknown) const;
    virtual double UnknownValue(short unknown);
    virtual void UnknownChosen(short unknown);
    // The compound and simple loans never carry a residual or payments in advance.
    virtual void BeforeSolve();

    void Solve();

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

private:
    void BuildControls(const QString& calcCaption);
    void Load();
    void OpenOtherDetails();

    short loanKind_;
    int nextAmountRow_ = 0;
    ReportButtons* reportButtons_ = nullptr;
};

}  // namespace kaltor
