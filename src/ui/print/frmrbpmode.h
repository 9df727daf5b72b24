#pragma once
#include <functional>
#include <optional>
#include <string>

#include "base/kaltordialog.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace kaltor {

// "Printer Mode Report Settings": the orientation of the next printouts, the
// bold option, a printer for this run or for the application, and the user's
// default printer.
class frmrbpmode : public KaltorDialog {
    Q_OBJECT
public:
    // The printer dialog of "Select Temporary Printer": the chosen printer's name,
    // nothing when cancelled. Tests replace it.
    using PrinterChooser = std::function<std::optional<std::string>(QWidget* parent)>;

    explicit frmrbpmode(AppContext& context, QWidget* parent = nullptr);
    void SetPrinterChooser(PrinterChooser chooser) { chooser_ = std::move(chooser); }

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadPrinters();
    void ChooseOrientation(int choice);
    void ChangeSystemPrinter();
    void StoreBold();
    void SelectTemporaryPrinter();
    void ClearApplicationPrinter();
    void ShowDefaultPrinter(const std::string& name);
    void ShowApplicationPrinter();
    bool SaveSetting(const std::string& key, const std::string& value);

    PrinterChooser chooser_;
    QRadioButton* o3ddefault_ = nullptr;
    QRadioButton* o3dportrait_ = nullptr;
    QRadioButton* o3dlandscape_ = nullptr;
    QRadioButton* o3dother_ = nullptr;
    QListWidget* lstPrinters_ = nullptr;
    QPushButton* cmdchange_ = nullptr;
    QCheckBox* c3dbold_ = nullptr;
    QLabel* lblDefPrinter_ = nullptr;
    QLabel* lblwrkcp_ = nullptr;
    int storedBold_ = 0;
};

}  // namespace kaltor
