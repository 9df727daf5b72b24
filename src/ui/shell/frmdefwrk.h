#pragma once
#include "base/kaltordialog.h"

class QComboBox;
class QListWidget;
class QListWidgetItem;

namespace kaltor {

class PathLabel;

// Default Data Directory: choose the work directory ("wrkpath") from a drive
// list (the machine's mounted file systems) and a directory list.
class frmDefWrk : public KaltorDialog {
    Q_OBJECT
public:
    explicit frmDefWrk(AppContext& context, QWidget* parent = nullptr);

    // The directory shown; lists its sub-directories. False (with the reason) when
    // it cannot be read, leaving the window as it was.
    bool SetDirectory(const QString& path, QString* reason = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DriveChosen(int index);
    void EnterItem(QListWidgetItem* item);
    void SelectDriveOf(const QString& path);
    void Ok();

    QComboBox* drives_;
    QListWidget* directories_;
    PathLabel* current_;
    QString directory_;
};

}  // namespace kaltor
