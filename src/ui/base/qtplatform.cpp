/*
 * Implements Platform with Qt. The shell's message kinds, button sets and answers are mapped to
 * QMessageBox values. Documents and addresses go to QDesktopServices, and printers come from
 * QPrinterInfo, with lpoptions used to change the default. busyDepth_ is shared by SetBusy and
 * ShowMessage: nested busy calls keep a single wait-cursor override, and an arrow replaces it
 * while a message box waits. OpenDocument reports its result in the codes that
 * OpenDocumentFailureText reads: 33 for success, and 2, 3 or 31 for failure.
 */
#include "qtplatform.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QDir>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QUrl>

#include "appcontext.h"

namespace kaltor {

namespace {

QMessageBox::Icon IconFor(MessageKind kind) {
    switch (kind) {
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Warning:
    case MessageKind::WarningQuestion: return QMessageBox::Warning;
    case MessageKind::Question: return QMessageBox::Question;
    case MessageKind::Information: return QMessageBox::Information;
    }
    // Reached only for a value outside the enumerators handled above.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ButtonsFor(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok: return QMessageBox::Ok;
    case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton ButtonOf(MessageAnswer answer) {
    switch (answer) {
    case MessageAnswer::Ok: return QMessageBox::Ok;
    case MessageAnswer::Cancel: return QMessageBox::Cancel;
    case MessageAnswer::Yes: return QMessageBox::Yes;
    case MessageAnswer::No: return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

// Closing a box with its window button counts as its "no action" answer.
MessageAnswer EscapeAnswer(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok: return MessageAnswer::Ok;
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel: return MessageAnswer::Cancel;
    case MessageButtons::YesNo: return MessageAnswer::No;
    }
    return MessageAnswer::Cancel;
}

}  // namespace

int MessageBoxMinimumWidth(const QString& title) {
    // Window managers draw the title in a bold face beside an icon and three buttons;
    // a box only as wide as its text would leave the title cut to "K… ge".
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    // The width is the title's bold width plus twelve line heights. For example, a title 200
    // pixels wide in a font 15 pixels high gives 200 + 180 = 380 pixels.
    return metrics.horizontalAdvance(title) + 12 * metrics.height();
}

MessageAnswer QtPlatform::ShowMessage(MessageKind kind, MessageButtons buttons, const std::string& title,
                                      const std::string& text, MessageAnswer defaultButton) {
    QMessageBox box(IconFor(kind), title.empty() ? QApplication::applicationName() : ToQt(title), ToQt(text),
                    ButtonsFor(buttons), QApplication::activeWindow());
    // A default answer that is not among the box's buttons finds no button, and Qt then chooses
    // the default itself.
    if (QAbstractButton* b = box.button(ButtonOf(defaultButton)))
        box.setDefaultButton(qobject_cast<QPushButton*>(b));
    // The box sizes itself to its contents each time it is shown, so the width is held
    // by a spacer in its own layout rather than by a minimum size.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        // The spacer goes in a new last row spanning every column, so it widens the box without
        // moving the icon, text or buttons.
        grid->addItem(new QSpacerItem(MessageBoxMinimumWidth(box.windowTitle()), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    // A busy pointer must not hide the arrow the user needs to answer.
    bool busy = busyDepth_ > 0;
    // busy is read once before exec so that the restore always pairs with this set. The arrow
    // override is pushed on top of the wait cursor, and popping it brings the wait cursor back.
    if (busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
    int pressed = box.exec();
    if (busy) QApplication::restoreOverrideCursor();
    switch (pressed) {
    case QMessageBox::Ok: return MessageAnswer::Ok;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    // Any other result, such as a box closed with Escape or its window button, gets that button
    // set's no-action answer.
    default: return EscapeAnswer(buttons);
    }
}

void QtPlatform::Beep() { QApplication::beep(); }

void QtPlatform::SetBusy(bool busy) {
    if (busy) {
        // Only the first nested SetBusy(true) sets the wait cursor, and only the matching last
        // SetBusy(false) restores it. A SetBusy(false) at depth zero does nothing, so Qt's
        // override stack is never popped too far.
        if (busyDepth_++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (busyDepth_ > 0) {
        if (--busyDepth_ == 0) QApplication::restoreOverrideCursor();
    }
}

void QtPlatform::ProcessPendingEvents() { QCoreApplication::processEvents(); }

void QtPlatform::SetClipboardText(const std::string& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(ToQt(text));
}

int QtPlatform::OpenDocument(const std::string& path) {
    QFileInfo info(PathToQt(path));
    // A missing file gives 2 when its folder exists and 3 when the folder is missing too. An
    // existing file gives 33 when the desktop opens it and 31 when it cannot.
    if (!info.exists()) return info.absoluteDir().exists() ? 2 : 3;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath())) ? 33 : 31;
}

bool QtPlatform::OpenWebAddress(const std::string& address) {
    return QDesktopServices::openUrl(QUrl(ToQt(address)));
}

std::string QtPlatform::ActiveWindowCaption() {
    QWidget* window = QApplication::activeWindow();
    return window ? FromQt(window->windowTitle()) : FromQt(QApplication::applicationName());
}

std::vector<std::string> QtPlatform::InstalledPrinters() {
    std::vector<std::string> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames()) names.push_back(FromQt(name));
    // Without it a PDF file chosen as the application's printer would be taken for a
    // missing printer at the next start.
    names.emplace_back(kPdfPrinterName);
    return names;
}

std::string QtPlatform::DefaultPrinterName() { return FromQt(QPrinterInfo::defaultPrinterName()); }

bool QtPlatform::SetDefaultPrinter(const std::string& name) {
    const QString wanted = ToQt(name);
    // Only a name Qt lists as a queue can become the default; the PDF printer's name is refused
    // here.
    if (!QPrinterInfo::availablePrinterNames().contains(wanted)) return false;
    QProcess process;
    process.start(QStringLiteral("lpoptions"), {QStringLiteral("-d"), wanted});
    // The command gets 15 seconds. After a timeout it is killed, given at most one more second to
    // end, and the call counts as failed.
    if (!process.waitForFinished(15000)) {
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

std::optional<PageGeometry> QtPlatform::DefaultPrinterGeometry() {
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return std::nullopt;
    QPrinter printer(info, QPrinter::HighResolution);
    QPageLayout layout = printer.pageLayout();
    // The units are set before minimumMargins is read, because the margins come back in the
    // layout's own units. At 20 twips per point, an A4 width of about 595.3 points becomes about
    // 11906 twips.
    layout.setUnits(QPageLayout::Point);
    constexpr double twipsPerPoint = 20.0;
    const QRectF page = layout.fullRect(QPageLayout::Point);
    const QMarginsF unprintable = layout.minimumMargins();
    PageGeometry g;
    g.pageWidth = page.width() * twipsPerPoint;
    g.pageHeight = page.height() * twipsPerPoint;
    g.unprintableLeft = unprintable.left() * twipsPerPoint;
    g.unprintableTop = unprintable.top() * twipsPerPoint;
    g.unprintableRight = unprintable.right() * twipsPerPoint;
    g.unprintableBottom = unprintable.bottom() * twipsPerPoint;
    return g;
}

}  // namespace kaltor
