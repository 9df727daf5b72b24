#pragma once
#include <string>

#include "base/kaltordialog.h"
#include "div7a/relocation.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

namespace kaltor {

class FolderLists;

// "Relocate Entities": copies the marked Division 7A and capital gains files of the work
// folder to a new location, and erases the originals when asked to. The work folder can be
// changed while the window is open; closing it puts the work folder back as it was.
class frmrelocate : public KaltorDialog {
    Q_OBJECT
public:
    explicit frmrelocate(AppContext& context, QWidget* parent = nullptr);

    void Relocate();
    // A click on a line: its mark on or off.
    void ToggleLine(int row);
    const RelocationList& List() const { return list_; }
    const std::string& NewLocation() const { return newLocation_; }
    FolderLists& Folders() { return *folders_; }

public slots:
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Choosing { NewLocation, CurrentLocation };

    void BuildControls();
    void BuildList();
    void ShowLine(int row);
    void TypesChosen(RelocateTypes types);
    void ChooseNewLocation();
    void ChooseCurrentLocation();
    void FolderChosen();
    void QuickSelectDefault();
    void ShowLocations();

    FolderLists* folders_ = nullptr;
    RelocationList list_;
    RelocateTypes types_ = RelocateTypes::All;
    Choosing choosing_ = Choosing::NewLocation;
    std::string newLocation_;
    std::string defaultDirectory_;
    std::string openingWorkDirectory_;

    QLabel* lblhead = nullptr;
    QLabel* lbllist = nullptr;
    QListWidget* list1 = nullptr;
    QGroupBox* f3dtype = nullptr;
    QRadioButton* o3dcgt = nullptr;
    QRadioButton* o3ddiv7 = nullptr;
    QRadioButton* o3dall = nullptr;
    QGroupBox* f3dloc = nullptr;
    QRadioButton* o3dcurr = nullptr;
    QRadioButton* o3dloc = nullptr;
    QLabel* lblcurrent = nullptr;
    QLabel* lblfname = nullptr;
    QLabel* lblnew = nullptr;
    QLabel* lbldir = nullptr;
    QListWidget* Dir1 = nullptr;
    QLabel* lbldrive = nullptr;
    QComboBox* Drive1 = nullptr;
    QCheckBox* c3derase = nullptr;
    QPushButton* cmdok = nullptr;
    QPushButton* cmddef = nullptr;
    QPushButton* cmdhelp = nullptr;
    QPushButton* cmdexit = nullptr;
    QLabel* p3dfin = nullptr;
};

}  // namespace kaltor
