#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "base/kaltordialog.h"
#include "tax/quicktaxcalculator.h"
#include "tax/taxcoverage.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kaltor {

class QtPrintDevice;

// "Quick Tax Calculator": the PAYG tax to withhold from one pay, recalculated at every
// change, for the tax years the installed tax-scale files cover; a reverse calculation
// from the net pay wanted, and a one-page summary printed straight to the printer.
class frmqtc : public KaltorDialog {
    Q_OBJECT
public:
    explicit frmqtc(AppContext& context, QWidget* parent = nullptr);

    // Where Print Details sends the summary; by default the printer reports go to.
    // Tests give a PDF file.
    using DeviceFactory = std::function<std::unique_ptr<QtPrintDevice>()>;
    void SetPrintDevice(DeviceFactory factory) { deviceFactory_ = std::move(factory); }

    void Recalculate();
    void ReverseCalculation();
    void PrintDetails();
    // The summary Print Details prints, with its own copy of the figures.
    std::optional<PreparedReport> PrepareSummary();

private:
    void BuildControls();
    void Load();
    // Stores a control's value in its field (as its box would type it), then recalculates.
    void Typed(const std::string& key, const QString& text);
    void ShowResults();
    // The years the files cover for the debts ticked; the year shown stays when covered.
    void RefreshYears();
    // The tax scales a Medicare variation can name in the year shown.
    void RefreshVariationScales();
    int ChosenVariationScale() const;
    void VariationTicked(bool ticked);
    void DebtTicked(const std::string& key, bool ticked);

    const QuickTaxCalculator& rules_ = QuickTaxRules();
    TaxCase& taxCase_;
    TaxScaleCoverage coverage_;
    QLineEdit* txtCname = nullptr;
    QCheckBox* c3dge = nullptr;
    QCheckBox* c3dtfn = nullptr;
    QCheckBox* c3dres = nullptr;
    QCheckBox* c3dhecs = nullptr;
    QCheckBox* c3dsfss = nullptr;
    QCheckBox* c3dmedi = nullptr;
    QGroupBox* f3dvari = nullptr;
    QLineEdit* txtdep = nullptr;
    QListWidget* lsttax = nullptr;
    QListWidget* lstfreq = nullptr;
    QListWidget* lsttaxy = nullptr;
    QLineEdit* txtincome = nullptr;
    QLineEdit* txtrebate = nullptr;
    QLabel* lblitpa = nullptr;
    QLabel* lblha = nullptr;
    QLabel* lblara = nullptr;
    QLabel* lblmva = nullptr;
    QLabel* lblnet = nullptr;
    QLabel* lblfl = nullptr;
    QLabel* lblflood = nullptr;
    QPushButton* cmdcalc = nullptr;
    QPushButton* cmdrc = nullptr;
    QPushButton* cmdmode = nullptr;
    QPushButton* cmdprint = nullptr;
    QPushButton* cmdcancel = nullptr;
    DeviceFactory deviceFactory_;
    bool loading_ = false;
};

}  // namespace kaltor
