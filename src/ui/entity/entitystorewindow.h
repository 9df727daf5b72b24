#pragma once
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
    // window. False when there is no current file: the window is then to be shown.
    bool StoreWithoutAsking();
    void Ok();
    // Whether the case was written; Failed() when a write was tried and failed (the window
    // has told why). FilePath() is the file written, or the one the failed write was for.
    bool Stored() const { return stored_; }
    bool Failed() const { return failed_; }
    const std::filesystem::path& FilePath() const { return filePath_; }
    FolderLists& Folders() { return *folders_; }

private:
    void BuildControls();
    void CodeChanged();
    // Writes the case under `code`; false when the code is refused (the window stays open).
    bool Store(const std::string& code);

    EntityFileModule module_;
    FolderLists* folders_ = nullptr;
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

}  // namespace kaltor
