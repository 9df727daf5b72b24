#pragma once
#include <QObject>
#include <functional>
#include <optional>

#include "base/appcontext.h"
#include "report/reportengine.h"

class QAbstractButton;
class QAction;
class QWidget;
class QLabel;
class QMenu;
class QMenuBar;

namespace kaltor {

enum class ReportTarget { Display, Print, File };

// Opens the viewer, the printing window or the text-file window for the report,
// modally, with the busy pointer while it opens.
void OpenReportWindow(AppContext& context, ReportTarget target, const PreparedReport& report, QWidget* parent);

// The "&Reports" menu (mnuReports) every calculator window with a menu bar has:
// "&Display", "&Print", "&Text File" and "&Mode" (mnuDisplay, mnuPrint, mnuTextFile,
// mnuMode), added to `bar`. ReportButtons::AttachActions takes the four entries.
struct ReportMenu {
    QMenu* menu = nullptr;
    QAction* display = nullptr;
    QAction* print = nullptr;
    QAction* textFile = nullptr;
    QAction* mode = nullptr;
};
ReportMenu AddReportMenu(QMenuBar* bar);

// The Display/Print/File/Mode buttons that every calculator repeats. Each press
// calls prepare(target): the window validates and solves the case and hands back
// its report, or nothing to stop. Mode opens the printer window and then
// refreshes the printer label.
class ReportButtons : public QObject {
    Q_OBJECT
public:
    using Prepare = std::function<std::optional<PreparedReport>(ReportTarget)>;
    ReportButtons(AppContext& context, QWidget* window, Prepare prepare);

    // Any of the buttons (or menu actions) may be null.
    void Attach(QAbstractButton* display, QAbstractButton* print, QAbstractButton* file,
                QAbstractButton* mode);
    void AttachActions(QAction* display, QAction* print, QAction* file, QAction* mode);
    void Run(ReportTarget target);
    void RunMode();

private:
    AppContext& context_;
    QWidget* window_;
    Prepare prepare_;
};

}  // namespace kaltor
