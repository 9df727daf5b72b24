#pragma once
#include <QObject>
#include <QString>
#include <string>

#include "shell/messages.h"

class QComboBox;
class QListWidget;
class QListWidgetItem;

namespace kaltor {

class Platform;
struct SessionState;

// The drive and directory lists of the entity file windows and of frmrelocate. Drive1
// lists the mounted file systems; Dir1 the folders down to the current one, then the
// current one's own folders. A click highlights a folder; a double click or Enter opens it.
// Paths are the system's own bytes.
class FolderLists : public QObject {
    Q_OBJECT
public:
    // `driveErrorForm` is the form of the file error text a drive that cannot be read shows.
    FolderLists(QComboBox* drives, QListWidget* directories, Platform& platform, const SessionState& session,
                FileErrorForm driveErrorForm, QObject* parent = nullptr);

    // Shows `directory`; false with the file error number when it cannot be listed (the
    // lists then stay as they were).
    bool SetDirectory(const std::string& directory, int* errorNumber = nullptr);
    const std::string& Directory() const { return directory_; }
    // The folder of the highlighted directory entry; the current folder when none is.
    std::string Highlighted() const;
    // Opens the highlighted folder when it is not the current one; true when it did.
    bool OpenHighlighted();

signals:
    // The user moved to another folder with the drive or the directory list.
    void DirectoryChosen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Fill();
    void SelectDriveOfDirectory();
    void DriveActivated(int index);
    void DirectoryActivated(QListWidgetItem* item);
    bool Open(const std::string& directory);

    QComboBox* drives_;
    QListWidget* directories_;
    Platform& platform_;
    const SessionState& session_;
    FileErrorForm driveErrorForm_;
    std::string directory_;
};

// Shows the work folder in the lists. When it cannot be listed the error is told (in
// `form`) and the work folder becomes the program directory, which is shown instead.
void ShowWorkDirectory(FolderLists& folders, SessionState& session, Platform& platform, FileErrorForm form);

}  // namespace kaltor
