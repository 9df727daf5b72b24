#pragma once
#include <QString>
#include <functional>
#include <memory>

#include "base/kaltordialog.h"
#include "frmtofilesel.h"
#include "report/reportengine.h"
#include "shell/safeoutput.h"

class QLabel;
class QPushButton;

namespace kaltor {

// Writes the report of the session's ReportMode to a text file chosen with
// frmToFileSel, or its tables to a CSV file or an Excel workbook as chosen there. The file is written through a
// SafeOutput: under a temporary name beside its target and renamed at the end (also after Cancel, with the lines
// written so far), so a failure of the output, the spool or the generator never costs the user an earlier file of that
// name; the user is told the cause in one message.
class frmToFile : public KaltorDialog {
    Q_OBJECT
public:
    frmToFile(AppContext& context, QWidget* parent = nullptr,
              PreparedReport report = {});
    ~frmToFile() override;

    // The load steps up to creating the output file (the chooser runs modally in
    // between); false when the window is to close without copying.
    bool Load();
    // Called once the chooser is done (the opener's busy pointer goes then).
    void SetOnLoaded(std::function<void()> callback) { onLoaded_ = std::move(callback); }
    // The full path the chooser handed over.
    QString OutputPath() const;
    bool Copying() const { return copying_; }

    void CancelCopy();

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void EscapePressed() override;

private:
    void Copy();
    // The CSV file or workbook: the report run to its end, then its tables written.
    bool WriteTables(std::string& failure);
    void Loaded();

    PreparedReport report_;
    std::unique_ptr<ReportEngine> engine_;
    SafeOutput output_;
    ReportFileFormat format_ = ReportFileFormat::Text;
    std::function<void()> onLoaded_;
    bool started_ = false;
    bool copying_ = false;

    QLabel* lblStatus = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* lblOutName = nullptr;
};

}  // namespace kaltor
