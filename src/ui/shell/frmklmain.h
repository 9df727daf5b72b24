#pragma once
#include "base/kaltordialog.h"
#include "base/windowcatalog.h"
#include "calculators/calculatorplaces.h"

class QAction;
class QMenu;

namespace kaltor {

// The main menu: opens every calculator and utility window. An entry is enabled
// only when the program has a window for it. Esc acts as "&Exit".
class frmKlmain : public KaltorDialog {
    Q_OBJECT
public:
    frmKlmain(AppContext& context, const WindowCatalog& catalog, QWidget* parent = nullptr);

private:
    QAction* AddEntry(QMenu* menu, const char* name, const QString& caption);
    void AddCalculatorEntries(QMenu* menu, CalculatorMenu which);
    void OpenEntry(const QString& name);

    const WindowCatalog& catalog_;
};

}  // namespace kaltor
