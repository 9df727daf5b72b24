#pragma once
#include "base/kaltordialog.h"
#include "base/windowcatalog.h"

class QAction;

namespace kaltor {

// The start window: open for the whole run; closing it ends the program.
// Esc ends the program, F1 opens its help page, any other key opens the main menu.
class frmKlstart : public KaltorDialog {
    Q_OBJECT
public:
    frmKlstart(AppContext& context, const WindowCatalog& catalog, QWidget* parent = nullptr);

    // What "E&xit" does: every file of the program is closed when its window
    // closes, so ending the run is closing this window.
    void EndProgram();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QAction* AddEntry(QWidget* menu, const char* name, const QString& caption);
    bool OpensMainMenu(const QKeyEvent* key) const;
    void OpenEntry(const QString& name);
    void SendEmail();
    void WebPage();

    const WindowCatalog& catalog_;
    bool shown_ = false;
};

}  // namespace kaltor
