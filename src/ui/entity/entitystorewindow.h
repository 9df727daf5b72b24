#pragma once
#include <filesystem>

#include "base/kaltordialog.h"
#include "entityfilemodule.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kaltor {

class FolderLists;

// "Store Data File": writes a module's case to the entity file of a typed code in the work
// folder, whose drive and directory lists set the work folder. frm7datsav and frmdatsav
// are this window over the Division 7A and the capital gains module.
class EntityStoreWindow : public KaltorDialog {
    Q_OBJECT
public:
    EntityStoreWindow(AppContext& context, EntityFileModule module, QWidget* parent = nullptr);

    // "&Save File": stores under the code of the current file at once, without showing the
    // window. False when there is no current file, or the user would not replace another
    // client's file of that code: the window is then to be shown.
    bool StoreWithoutAsking();
    void Ok();
    // The file the case was read from or stored to, which is replaced without a question.
    void SetOwnFile(std::filesystem::path own) { own_ = std::move(own); }
    // Whether the case was written; Failed() when a write was tried and failed (the window
    // has told why). FilePath() is the file written, or the one the failed write was for.
    bool Stored() const { return stored_; }
    bool Failed() const { return failed_; }
    const std::filesystem::path& FilePath() const { return filePath_; }
    FolderLists& Folders() { return *folders_; }

private:
    void BuildControls();
    void CodeChanged();
    // Writes the case under `code`; false when the code is refused or the user would not
    // replace the file of that code (the window stays open).
    bool Store(const std::string& code);

    EntityFileModule module_;
    FolderLists* folders_ = nullptr;
    std::filesystem::path own_;
    bool stored_ = false;
    bool failed_ = false;
    std::filesystem::path filePath_;

    QGroupBox* f3dselect = nullptr;
    QLabel* lblsave = nullptr;
    QLineEdit* txtsave = nullptr;
    QLabel* lbldir = nullptr;
    QListWidget* Dir1 = nullptr;
    QLabel* lbldrive = nullptr;
    QComboBox* Drive1 = nullptr;
    QPushButton* cmdok = nullptr;
    QPushButton* cmdcancel = nullptr;
};

// Before a module's case is stored under `code` in `folder`: when a file there holds
// another client's case and is not `own` (the case's own file), asks whether to replace it,
// naming that client. True when the store may go on.
bool MayReplaceEntityFile(Platform& platform, const SessionState& session, const EntityFileModule& module,
                          const std::string& folder, const std::string& code, const std::filesystem::path& own);

// Stores a module's case under `code` in `folder`; the file becomes the current file of
// both modules. False when the write failed, which has been told.
bool StoreEntityFile(AppContext& context, const EntityFileModule& module, const std::string& folder,
                     const std::string& code);

}  // namespace kaltor
