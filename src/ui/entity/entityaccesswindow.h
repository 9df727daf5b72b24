#pragma once
#include <filesystem>
#include <optional>

#include "base/kaltordialog.h"
#include "entityfilemodule.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace kaltor {

class FolderLists;

// Lists the stored entities of the work folder and retrieves one into the module's case or
// deletes one; the drive and directory lists set the work folder. frm7datacc and frmdatacc
// are this window over the Division 7A and the capital gains module.
class EntityAccessWindow : public KaltorDialog {
    Q_OBJECT
public:
    EntityAccessWindow(AppContext& context, EntityFileModule module, EntityFileMode mode, QWidget* parent = nullptr);

    void Ok();
    void Cancel();
    // Whether an entity was read into the module's case, and its file.
    bool Retrieved() const { return retrievedFrom_.has_value(); }
    const std::optional<std::filesystem::path>& RetrievedFrom() const { return retrievedFrom_; }
    EntityFileMode Mode() const { return mode_; }
    FolderLists& Folders() { return *folders_; }
    // The list as shown, one line an entity.
    QStringList ListLines() const;

protected:
    void EscapePressed() override { Cancel(); }

private:
    void BuildControls();
    void BuildList();
    void LineChosen(QListWidgetItem* item);
    void Delete(const std::string& code);
    void Retrieve(const std::string& code);

    EntityFileModule module_;
    EntityFileMode mode_;
    FolderLists* folders_ = nullptr;
    std::optional<std::filesystem::path> retrievedFrom_;

    QGroupBox* f3dlist = nullptr;
    QLabel* lblcodename = nullptr;
    QListWidget* List1 = nullptr;
    QGroupBox* f3ddir = nullptr;
    QListWidget* Dir1 = nullptr;
    QGroupBox* f3ddrive = nullptr;
    QComboBox* Drive1 = nullptr;
    QLabel* lblfname = nullptr;
    QLineEdit* txtfname = nullptr;
    QLabel* lblpword = nullptr;
    QLineEdit* txtpword = nullptr;
    QPushButton* cmdok = nullptr;
    QPushButton* cmdcancel = nullptr;
};

}  // namespace kaltor
