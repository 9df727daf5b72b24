#include "kaltordialog.h"

#include <QApplication>
#include <QChildEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>

#include "opendocument.h"
#include "shell/dates.h"
#include "shell/messages.h"
#include "shell/numbers.h"
#include "shell/startup.h"
#include "typedkey.h"

namespace kaltor {

namespace {

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

bool IsHelpKey(const QKeyEvent* key) { return key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier; }

}  // namespace

KaltorDialog::KaltorDialog(AppContext& context, QWidget* parent) : QDialog(parent), context_(context) {
    setModal(true);
}

KaltorDialog::~KaltorDialog() {
    // Children outlive this part of the object; their destroyed signals must not reach it.
    for (QWidget* w : enterMoves_.keys()) disconnect(w, &QObject::destroyed, this, nullptr);
    for (QLineEdit* box : keyKinds_.keys()) disconnect(box, &QObject::destroyed, this, nullptr);
}

void KaltorDialog::SetEnterMove(QWidget* from, QWidget* to) {
    if (!from) return;
    if (!enterMoves_.contains(from))
        connect(from, &QObject::destroyed, this, [this, from] { enterMoves_.remove(from); });
    enterMoves_.insert(from, to);
    Watch(from);
}

void KaltorDialog::SetEnterChain(std::initializer_list<QWidget*> chain) {
    QWidget* previous = nullptr;
    for (QWidget* w : chain) {
        if (previous) SetEnterMove(previous, w);
        previous = w;
    }
}

void KaltorDialog::SetKeyKind(QLineEdit* box, KeyKind kind) {
    if (!box) return;
    if (!keyKinds_.contains(box)) {
        connect(box, &QObject::destroyed, this, [this, box] {
            keyKinds_.remove(box);
            dateBoxes_.remove(box);
        });
        // Typed keys are refused in HandleKey; this catches what arrives otherwise
        // (pasted, dropped, from an input method), which would become "?" in the record.
        connect(box, &QLineEdit::textEdited, this, [this, box](const QString& text) {
            if (FitsCp1252(text)) return;
            int cursor = box->cursorPosition();
            box->setText(WithoutCharactersOutsideCp1252(text, &cursor));
            box->setCursorPosition(cursor);
            context_.platform.Beep();
        });
    }
    keyKinds_.insert(box, kind);
    Watch(box);
}

void KaltorDialog::MakeDateBox(QLineEdit* box) {
    if (!box) return;
    SetKeyKind(box, KeyKind::Date);
    dateBoxes_.insert(box);
}

void KaltorDialog::BindField(QWidget* box, const FieldSpec& field) {
    if (!box) return;
    fieldBoxes_.insert(QString::fromStdString(field.key), box);
    auto* line = qobject_cast<QLineEdit*>(box);
    if (!line || field.type == FieldType::Result) return;
    if (field.width > 0) line->setMaxLength(field.width);
    if (field.type == FieldType::Date) {
        MakeDateBox(line);
    } else {
        SetKeyKind(line, field.keyKind);
    }
}

QWidget* KaltorDialog::FieldBox(const std::string& key) const {
    return fieldBoxes_.value(QString::fromStdString(key)).data();
}

bool KaltorDialog::ShowProblem(const Outcome& outcome) {
    if (!outcome) return true;
    const Problem& problem = *outcome;
    switch (problem.kind) {
    case ProblemKind::NotReady: GetPlatform().Beep(); break;
    case ProblemKind::Warning:
    case ProblemKind::Refused: ValidationWarning(GetPlatform(), Session(), problem.message); break;
    case ProblemKind::NoSolution:
        GetPlatform().Beep();
        // Untitled: the platform shows the program's own default title.
        GetPlatform().ShowMessage(MessageKind::Warning, MessageButtons::Ok, std::string(), problem.message);
        break;
    case ProblemKind::Error: ReportUnexpectedError(GetPlatform(), Session(), problem.errorNumber); break;
    }
    if (QWidget* box = FieldBox(problem.field)) box->setFocus(Qt::OtherFocusReason);
    return !problem.Stops();
}

QString PrinterLabelText(AppContext& context) {
    const std::string name = PrinterDisplayName(context.session, context.platform);
    if (Trim(name).empty()) return QStringLiteral(u"None \u2014 reports can be printed to a PDF file");
    return ToQt(name);
}

void KaltorDialog::RefreshPrinterLabel() {
    if (auto* label = findChild<QLabel*>(QStringLiteral("lblprtname"))) label->setText(PrinterLabelText(context_));
}

void KaltorDialog::Watch(QWidget* widget) {
    // A window of its own among the children (the help window) keeps its own keys.
    if (widget->window() != this) return;
    // Installing again moves the filter to the front; it is never doubled.
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>())
        if (child->window() == this) child->installEventFilter(this);
}

void KaltorDialog::showEvent(QShowEvent* event) {
    for (QWidget* child : findChildren<QWidget*>())
        if (child->window() == this) child->installEventFilter(this);
    if (!centred_) {
        centred_ = true;
        CentreWindow(this);
    }
    QDialog::showEvent(event);
}

void KaltorDialog::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // Minimised by the window manager: the user has chosen where the keys go.
    if (!event->spontaneous()) ReturnKeysToOpener();
}

void KaltorDialog::ReturnKeysToOpener() {
    // A window manager hands the keys to some window when this one goes, or to none when a
    // message box of this window closed just before it (its focus request then names a
    // window that is already gone). Only a window that had the keys gives them back: a
    // window of another program that has them keeps them.
    QWidget* active = QApplication::activeWindow();
    bool ours = !active || !active->isVisible();
    for (const QWidget* w = active; w && !ours; w = w->parentWidget()) ours = w == this;
    if (!ours) return;
    // The modal window now on top, else the parent's window.
    QWidget* opener = QApplication::activeModalWidget();
    if (!opener || opener == this || !opener->isVisible()) opener = parentWidget() ? parentWidget()->window() : nullptr;
    if (!opener || !opener->isVisible()) return;
    opener->activateWindow();
}

void KaltorDialog::childEvent(QChildEvent* event) {
    if (event->type() == QEvent::ChildPolished && event->child()->isWidgetType())
        Watch(static_cast<QWidget*>(event->child()));
    QDialog::childEvent(event);
}

bool KaltorDialog::HandleKey(QWidget* widget, QKeyEvent* key) {
    // Keys meant for a popup of a child (an open list) are the popup's own.
    if (widget->window() != this) return false;
    if (IsHelpKey(key)) {
        ShowHelpForWindow(context_, this, objectName());
        return true;
    }
    if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
        if (!escapeCloses_) return false;
        EscapePressed();
        return true;
    }
    if (IsEnter(key->key())) {
        auto it = enterMoves_.find(widget);
        if (it == enterMoves_.end()) return false;
        if (QWidget* to = it.value()) to->setFocus(Qt::OtherFocusReason);
        return true;
    }
    auto* box = qobject_cast<QLineEdit*>(widget);
    if (!box) return false;
    auto kind = keyKinds_.find(box);
    if (kind == keyKinds_.end() || !RefusesTypedKey(key, kind.value())) return false;
    context_.platform.Beep();
    return true;
}

bool KaltorDialog::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType()) return QDialog::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::KeyPress:
        if (HandleKey(widget, static_cast<QKeyEvent*>(event))) return true;
        break;
    case QEvent::FocusIn:
        if (auto* box = qobject_cast<QLineEdit*>(widget)) {
            // Deferred, or the mouse press that gave the focus would clear the selection.
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
        break;
    case QEvent::FocusOut:
        if (auto* box = qobject_cast<QLineEdit*>(widget); box && dateBoxes_.contains(box)) {
            const std::string text = FromQt(box->text());
            if (IsValidDate(text, context_.session.dates))
                box->setText(ToQt(NormaliseDate(text, context_.session.dates)));
        }
        break;
    case QEvent::ChildPolished: {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType()) Watch(static_cast<QWidget*>(child));
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void KaltorDialog::keyPressEvent(QKeyEvent* event) {
    if (IsHelpKey(event)) {
        ShowHelpForWindow(context_, this, objectName());
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (escapeCloses_) EscapePressed();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CentreWindow(QWidget* window) {
    // Moving a maximised window would make it a normal one again.
    if (!window || (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) return;
    QScreen* screen = nullptr;
    if (QWidget* parent = window->parentWidget()) screen = parent->screen();
    if (!screen) screen = window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    QSize size = window->frameGeometry().size();
    if (!size.isValid() || size.isEmpty()) size = window->sizeHint();
    window->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

}  // namespace kaltor
