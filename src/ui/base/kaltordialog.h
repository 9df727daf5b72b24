#pragma once
#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QSet>

#include "appcontext.h"

class QChildEvent;
class QKeyEvent;
class QLineEdit;
class QLabel;

namespace kaltor {

// Base of every KALTOR window. It gives each window the behaviour all of them
// share: Esc closes, Enter moves along a fixed chain, FilterKey on every box by
// kind, select-all on focus, centring on show, and the printer label.
// Windows are modal: openers construct them and call exec(); constructors never block.
class KaltorDialog : public QDialog {
    Q_OBJECT
public:
    explicit KaltorDialog(AppContext& context, QWidget* parent = nullptr);
    ~KaltorDialog() override;

    AppContext& Context() { return context_; }
    SessionState& Session() { return context_.session; }
    Platform& GetPlatform() { return context_.platform; }

protected:
    // Enter in `from` moves the focus to `to` (the key is swallowed).
    void SetEnterMove(QWidget* from, QWidget* to);
    // Enter moves along the chain; the last element (usually a button) gets the focus last.
    void SetEnterChain(std::initializer_list<QWidget*> chain);
    // Keys typed into the box pass FilterKey of this kind (0 text, 1 whole, 2 decimal, 3 date).
    void SetKeyKind(QLineEdit* box, int kind);
    // Esc closes the window (default true); a window may handle Esc itself.
    void SetEscapeCloses(bool on) { escapeCloses_ = on; }
    // Shows PrinterDisplayName in the child label "lblprtname", if there is one.
    void RefreshPrinterLabel();
    // Called for Esc instead of reject() when overridden (e.g. to act as Cancel).
    virtual void EscapePressed() { reject(); }
    // Date box: FilterKey kind 3, and on leaving, a valid date is normalised.
    void MakeDateBox(QLineEdit* box);

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    void Watch(QWidget* widget);
    bool HandleKey(QWidget* widget, QKeyEvent* key);
    AppContext& context_;
    QHash<QWidget*, QPointer<QWidget>> enterMoves_;
    QHash<QLineEdit*, int> keyKinds_;
    QSet<QLineEdit*> dateBoxes_;
    bool escapeCloses_ = true;
    bool centred_ = false;
};

// Centres a window on the screen (or on its parent's screen).
void CentreWindow(QWidget* window);

}  // namespace kaltor
