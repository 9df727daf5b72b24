#pragma once
#include <memory>

#include "base/kaltordialog.h"
#include "report/printlayout.h"
#include "report/reportengine.h"

class QLabel;
class QPushButton;

namespace kaltor {

class PrintOutput;

// "PRINT REPORT": lays out the page when opened, then prints the report of the
// session's ReportMode with a status line and a Cancel button, and closes.
class frmPrint : public KaltorDialog {
    Q_OBJECT
public:
    // Without a device the window prints where PrintOutput::Choose says when it opens:
    // on the printer reports go to, or into a PDF file, after which it says where.
    frmPrint(AppContext& context, QWidget* parent = nullptr, std::unique_ptr<PrintDevice> device = nullptr,
             PreparedReport report = {});
    ~frmPrint() override;

    // Lays out the page first: a failed layout closes the window before it shows.
    int exec() override;

    LayoutOutcome Outcome() const { return outcome_; }
    const PrintRunResult& Result() const { return result_; }
    const PrintLayout& Layout() const { return layout_; }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void PrintNow();
    void CancelPrinting();

    bool ChooseOutput();
    PrintDevice& Device();

    std::unique_ptr<PrintDevice> device_;
    std::unique_ptr<PrintOutput> output_;
    PreparedReport report_;
    std::unique_ptr<ReportEngine> engine_;
    PrintLayout layout_;
    LayoutOutcome outcome_ = LayoutOutcome::Failed;
    PrintRunResult result_;
    QLabel* status_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool started_ = false;
    bool printing_ = false;
};

}  // namespace kaltor
