#pragma once
#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QSet>

#include <memory>
#include <string>

#include "appcontext.h"
#include "report/calculator.h"
#include "shell/fieldtable.h"
#include "shell/numbers.h"

class QChildEvent;
class QHideEvent;
class QKeyEvent;
class QLineEdit;
class QLabel;

namespace kaltor {

// Base of every KALTOR window. It gives each window the behaviour all of them
// share: Esc closes, F1 opens its help page, Enter moves along a fixed chain,
// FilterKey on every box by kind, select-all on focus, centring on show, and the
// printer label.
// Windows are modal: openers construct them and call exec(); constructors never block.
class KaltorDialog : public QDialog {
    Q_OBJECT
public:
    explicit KaltorDialog(AppContext& context, QWidget* parent = nullptr);
    ~KaltorDialog() override;

    AppContext& Context() { return context_; }
    SessionState& Session() { return context_.session; }
    Platform& GetPlatform() { return context_.platform; }
    CaseRecords& Cases() { return context_.cases; }

    // Shows a calculator's problem: a warning box with the focus put back in the box of
    // its field, the untitled "no solution" box, or the "An Error Has Occurred" box.
    // True when the calculation went on (no problem, or only a warning).
    bool ShowProblem(const Outcome& outcome);
    // The box bound to a field's key; null when none is.
    QWidget* FieldBox(const std::string& key) const;
    // Sets a control up as the box of a calculator's field: a text box takes the field's
    // width and key kind (a date box normalises its date when it is left); any control
    // becomes the one a problem naming the field puts the focus in.
    void BindField(QWidget* box, const FieldSpec& field);

protected:
    // Enter in `from` moves the focus to `to` (the key is swallowed).
    void SetEnterMove(QWidget* from, QWidget* to);
    // Enter moves along the chain; the last element (usually a button) gets the focus last.
    void SetEnterChain(std::initializer_list<QWidget*> chain);
    // Keys typed into the box pass FilterKey of this kind.
    void SetKeyKind(QLineEdit* box, KeyKind kind);
    // Esc closes the window (default true); a window may handle Esc itself.
    void SetEscapeCloses(bool on) { escapeCloses_ = on; }
    // Shows PrinterDisplayName in the child label "lblprtname", if there is one.
    void RefreshPrinterLabel();
    // Called for Esc instead of reject() when overridden (e.g. to act as Cancel).
    virtual void EscapePressed() { reject(); }
    // Date box: date keys only, and on leaving, a valid date is normalised.
    void MakeDateBox(QLineEdit* box);


    void showEvent(QShowEvent* event) override;
    // The window that opened this one gets the keys back (see ReturnKeysToOpener).
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    friend class FormBuilder;
    void Watch(QWidget* widget);
    void ReturnKeysToOpener();
    bool HandleKey(QWidget* widget, QKeyEvent* key);
    AppContext& context_;
    QHash<QWidget*, QPointer<QWidget>> enterMoves_;
    QHash<QLineEdit*, KeyKind> keyKinds_;
    QSet<QLineEdit*> dateBoxes_;
    QHash<QString, QPointer<QWidget>> fieldBoxes_;
    bool escapeCloses_ = true;
    bool centred_ = false;
};

// Centres a window on the screen (or on its parent's screen).
void CentreWindow(QWidget* window);

// What a "Currently Selected Printer" label shows: PrinterDisplayName, or, when there
// is no printer at all, that there is none and that reports can still go to a PDF file.
QString PrinterLabelText(AppContext& context);

}  // namespace kaltor

// Ends the .cpp of a calculator's window, outside its namespace: KALTOR_WINDOW_OPENER(frmsink)
// defines MakeWindow_frmsink(), which makes the window (the windows' table opens it
// modally). The window's line in calculators/calculatorlist.h names it, so the windows'
// table needs no header of the window.
#define KALTOR_WINDOW_OPENER(Window)                                                     \
    namespace kaltor {                                                                   \
    std::unique_ptr<QDialog> MakeWindow_##Window(AppContext& context, QWidget* parent);  \
    std::unique_ptr<QDialog> MakeWindow_##Window(AppContext& context, QWidget* parent) { \
        return std::make_unique<Window>(context, parent);                                \
    }                                                                                    \
    }
