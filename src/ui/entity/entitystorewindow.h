#pragma once
#include <optional>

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
    // client's file under that code: the window is then to be shown.
    bool StoreWithoutAsking();
    void Ok();
    // The file the case was stored in this window, which it never asks before replacing.
    void SetOwnFile(std::optional<EntityFileRef> own) { own_ = std::move(own); }
    // Whether the case was written, and where.
    bool Stored() const { return storedAs_.has_value(); }
    const std::optional<EntityFileRef>& StoredAs() const { return storedAs_; }
    FolderLists& Folders() { return *folders_; }

private:
    void BuildControls();
    void CodeChanged();
    // Writes the case under `code`; false when the code is refused or the user would not
    // replace the file there (the window stays open).
    bool Store(const std::string& code);

    EntityFileModule module_;
    FolderLists* folders_ = nullptr;
    std::optional<EntityFileRef> own_;
    std::optional<EntityFileRef> storedAs_;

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

// Before storing a module's case under `code` in `folder`: when a file there holds another
// client's case (and is not `own`, the case's own file), asks whether to replace it, naming
// that client. True when the store may go on.
bool MayReplaceEntityFile(Platform& platform, const SessionState& session, const EntityFileModule& module,
                          const std::string& folder, const std::string& code, const std::optional<EntityFileRef>& own);

// Stores a module's case under `code` in `folder` and says what was written and where, or
// that nothing was; the current file of both modules becomes this one. True when stored.
bool StoreEntityFile(AppContext& context, const EntityFileModule& module, const std::string& folder,
                     const std::string& code);

}  // namespace kaltor
