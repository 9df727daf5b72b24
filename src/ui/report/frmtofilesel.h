#pragma once
#include <QString>

#include "base/kaltordialog.h"

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace kaltor {

// What the file holds: the report as text, or its tables as CSV or as an Excel workbook.
enum class ReportFileFormat { Text = 0, Csv = 1, Xlsx = 2 };

// Chooses the text file a report goes to: a name (upper case as typed) in a
// directory picked from the mounted file systems and their folders, and the format
// (cboFormat), whose extension the name takes. Cancel leaves ReportWidth at -1 for the
// output window.
class frmToFileSel : public KaltorDialog {
    Q_OBJECT
public:
    explicit frmToFileSel(AppContext& context, QWidget* parent = nullptr);

    // Directory plus trimmed name: where the report is to be written.
    QString OutputPath() const { return path_; }
    QString CurrentDirectory() const { return directory_; }
    ReportFileFormat Format() const;
    // Makes `directory` current; false with the system's reason when it cannot be read.
    bool ChangeDirectory(const QString& directory, QString& reason);

    void Ok();
    void Cancel();

public slots:
    void done(int result) override;

protected:
    void EscapePressed() override { Cancel(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StartDirectory();
    void FillLists();
    void NameEdited(const QString& text);
    void NameChanged();
    void FileClicked(QListWidgetItem* item);
    void DirectoryActivated(QListWidgetItem* item);
    void DriveActivated(int index);
    void SelectDriveOfDirectory();
    void ComputePath();
    void FormatChosen();

    QLabel* lblNote = nullptr;
    QLabel* lblOutFile = nullptr;
    QLineEdit* txtOutFile = nullptr;
    QLabel* lblFiles = nullptr;
    QListWidget* File1 = nullptr;
    QLabel* lblDirs = nullptr;
    QListWidget* Dir1 = nullptr;
    QLabel* lblDrives = nullptr;
    QComboBox* Drive1 = nullptr;
    QLabel* lblCurDir = nullptr;
    QLabel* lblFormat = nullptr;
    QComboBox* cboFormat = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    QString directory_;
    QString path_;
};

}  // namespace kaltor
