#pragma once
#include <QHash>
#include <optional>
#include <string>

#include "base/kaltordialog.h"
#include "leasing/leasebuycalculator.h"
#include "report/reportbuttons.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace kaltor {

class FormBuilder;
class FrameRows;

// "Lease/Buy Comparison": cash, lease and hire purchase compared after tax, recalculated
// at every change; the option with the lowest positive present value is marked "*".
// Display, Print and File give report mode 10.
class frmlb : public KaltorDialog {
    Q_OBJECT
public:
    explicit frmlb(AppContext& context, QWidget* parent = nullptr);

    // What Display, Print and File do before their window opens.
    std::optional<PreparedReport> PrepareReport();

private:
    void BuildControls();
    void BuildInputs(QVBoxLayout* root);
    void BuildResults(QVBoxLayout* root);
    void Load();
    // Stores a box's text (or a list's choice) in its field, then recalculates.
    void Typed(const std::string& key, const QString& text);
    void Recalculate();
    void ShowResults();
    QLineEdit* FieldEdit(QWidget* parent, const char* name, const char* key);
    QListWidget* ChoiceList(QWidget* parent, const char* name, const char* key, const QStringList& items);

    const LeaseBuyCalculator& rules_ = LeaseBuyRules();
    LeaseBuyCase& case_;

    QLineEdit* txttit = nullptr;
    QLineEdit* txtpp = nullptr;
    QLineEdit* txtpvr = nullptr;
    QLineEdit* txttdep = nullptr;
    QLineEdit* txttr = nullptr;
    QLineEdit* txtoc = nullptr;
    QLineEdit* txtterm = nullptr;
    QLineEdit* txtpyear = nullptr;
    QListWidget* lsttyp = nullptr;
    QCheckBox* c3dr78 = nullptr;
    QLineEdit* txtcdr = nullptr;
    QListWidget* lstdeptype = nullptr;
    QLineEdit* txtlbal = nullptr;
    QLineEdit* txtlint = nullptr;
    QLineEdit* txtlres = nullptr;
    QLineEdit* txthbal = nullptr;
    QLineEdit* txthint = nullptr;
    QLineEdit* txthdr = nullptr;
    QLineEdit* txthres = nullptr;
    QListWidget* lstdeptype1 = nullptr;

    // One column of results a frame: cash, lease, hire purchase.
    struct OptionLabels {
        QLabel* payment = nullptr;  // none for cash
        QLabel* taxDeduction = nullptr;
        QLabel* taxBenefit = nullptr;
        QLabel* netCash = nullptr;
        QLabel* presentValue = nullptr;
        QLabel* marker = nullptr;
        QLabel* rateOfReturn = nullptr;
    };
    OptionLabels cash_, lease_, hirePurchase_;

    QPushButton* cmdmode = nullptr;
    QPushButton* cmddisplay = nullptr;
    QPushButton* cmdprint = nullptr;
    QPushButton* cmdtext = nullptr;
    QPushButton* cmdcancel = nullptr;
    ReportButtons* reportButtons_ = nullptr;
    FormBuilder* form_ = nullptr;
    QHash<QString, QLineEdit*> boxes_;
    bool loading_ = false;
};

}  // namespace kaltor
