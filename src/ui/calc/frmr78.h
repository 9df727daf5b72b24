#pragma once
#include "base/kaltordialog.h"
#include "loans/ruleof78.h"
#include "report/reportbuttons.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace kaltor {

class FormBuilder;

// "Rule of 78 Interest Apportionment": total charges spread over the payments by
// the sum of the digits, reported by year or by payment (report mode 8).
class frmr78 : public KaltorDialog {
    Q_OBJECT
public:
    explicit frmr78(AppContext& context, QWidget* parent = nullptr);

    // What Display, Print and File do before their window opens; nothing stops them.
    std::optional<PreparedReport> PrepareReport();

private:
    void BuildControls();
    void Load();

    const RuleOf78Calculator& rules_ = RuleOf78Rules();
    RuleOf78Case& rule_;
    FormBuilder* form_ = nullptr;
    QLineEdit* txtname = nullptr;
    QLineEdit* txtdetails = nullptr;
    QLineEdit* txtnotes = nullptr;
    QLineEdit* txtdate = nullptr;
    QLineEdit* txtpyr = nullptr;
    QLineEdit* txtpyr1 = nullptr;
    QLineEdit* txtcharges = nullptr;
    QLineEdit* txtpmts = nullptr;
    QCheckBox* c3dyear = nullptr;
    QPushButton* cmdmode = nullptr;
    QPushButton* cmddisplay = nullptr;
    QPushButton* cmdprint = nullptr;
    QPushButton* cmdtext = nullptr;
    QPushButton* cmdcancel = nullptr;
    ReportButtons* reportButtons_ = nullptr;
};

}  // namespace kaltor
