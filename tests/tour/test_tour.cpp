// A tour of the program on a real X server: the start window, every entry of the main
// menu and the windows the file menus of Division 7A and capital gains open. Each window
// must open, carry its caption, show more than a few colours on the screen and close
// again with Esc. A screenshot of each is written to $KALTOR_TOUR_DIR (build/tour).
//
// The program is put together exactly as src/app/main.cpp does it (its folders found
// from the executable, the real platform with real message boxes); only the answers to
// the questions some entries ask come from the tour. Run it through tools/test-tour.sh,
// which starts its own Xvfb.
#include <QtTest>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <optional>

#include "app/calculatorwindows.h"
#include "app/installwindows.h"
#include "base/appcontext.h"
#include "base/qtplatform.h"
#include "base/windowcatalog.h"
#include "desktop/programfolders.h"
#include "print/qtprintdevice.h"
#include "shell/frmklstart.h"
#include "shell/startup.h"

using namespace kaltor;

namespace {

// How a step ends the window it opened.
enum class Closing {
    Escape,          // Esc in the window's focused control
    EscapeAndYes,    // Esc asks whether to leave; the tour answers Yes
    EscapeAndNo,     // Esc asks whether to save first; the tour answers No
    ByItself,        // the window closes when its work is done (printing)
    AnswerQuestion,  // the window asks a question over itself on opening; No closes it
    StaysOpen,       // later steps work inside it; a Close step ends it
    EnterAndTold,    // Enter takes what the window offers (a file dialog); the work then
                     // done ends with a message, answered OK, naming `question`
};

struct Step {
    enum class Kind { Shoot, Open, Close } kind;
    QString from;     // the window on top when the step starts
    QString entry;    // the menu action or button pressed in it (Open)
    QString window;   // the window the step is about
    QString caption;  // its caption
    Closing closing = Closing::Escape;
    QString question;  // a question asked before the window opens (answered Yes); for EnterAndTold,
                       // what the message at the end names
};

Step Shoot(const char* window, const char* caption) {
    return {Step::Kind::Shoot,
            QString::fromLatin1(window),
            {},
            QString::fromLatin1(window),
            QString::fromLatin1(caption),
            Closing::StaysOpen,
            {}};
}

Step Open(const char* from, const char* entry, const char* window, const char* caption,
          Closing closing = Closing::Escape, const char* question = "") {
    return {Step::Kind::Open,
            QString::fromLatin1(from),
            QString::fromLatin1(entry),
            QString::fromLatin1(window),
            QString::fromLatin1(caption),
            closing,
            QString::fromLatin1(question)};
}

Step Close(const char* window, Closing closing = Closing::Escape) {
    return {Step::Kind::Close, QString::fromLatin1(window), {}, QString::fromLatin1(window), {}, closing, {}};
}

// The number of different colours in the image, counted up to `enough`.
int Colours(const QImage& image, int enough) {
    QSet<QRgb> seen;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            seen.insert(line[x]);
            if (seen.size() >= enough) return static_cast<int>(seen.size());
        }
    }
    return static_cast<int>(seen.size());
}

// A window with controls and text shows dozens of colours (anti-aliased letters); an
// empty, black or unpainted one shows a handful.
constexpr int kEnoughColours = 24;
constexpr int kPollMs = 40;
constexpr qint64 kOpenMs = 20000;
constexpr qint64 kSettleMs = 600;
constexpr qint64 kCloseMs = 10000;
constexpr qint64 kTourMs = 250000;

// Walks the steps from the event loop of whatever window is open: every tick looks at the
// window on top and moves the step on.
class Tourist : public QObject {
public:
    Tourist(QVector<Step> steps, QDir out) : steps_(std::move(steps)), out_(std::move(out)) {
        qApp->installEventFilter(this);
        connect(&tick_, &QTimer::timeout, this, &Tourist::Tick);
        tour_.start();
        tick_.start(kPollMs);
    }

    const QStringList& Failures() const { return failures_; }
    const QStringList& Shots() const { return shots_; }
    int StepsDone() const { return index_; }
    // The windows whose screenshot was taken.
    const QSet<QString>& Visited() const { return visited_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow()) shown_.insert(widget->objectName());
        }
        return false;
    }

private:
    enum class Phase { Start, Opening, Settling, Closing, Finished };

    const Step& Current() const { return steps_.at(index_); }

    void Fail(const QString& text) {
        const QString where = index_ < steps_.size() ? Current().window : QStringLiteral("tour");
        failures_ << where + QStringLiteral(": ") + text;
        qWarning("%s", qPrintable(failures_.last()));
    }

    static QWidget* Top() { return QApplication::activeModalWidget(); }

    static QString NameOf(QWidget* widget) {
        return widget ? widget->objectName() + QStringLiteral(" \"") + widget->windowTitle() + QLatin1Char('"')
                      : QStringLiteral("no window");
    }

    void Next() {
        ++index_;
        phase_ = Phase::Start;
        window_.clear();
        if (index_ >= steps_.size()) phase_ = Phase::Finished;
    }

    void Arm(Phase phase, qint64 ms) {
        phase_ = phase;
        deadline_ = clock_.isValid() ? clock_.elapsed() + ms : ms;
        if (!clock_.isValid()) clock_.start();
        phaseStarted_ = clock_.elapsed();
    }

    bool Late() const { return clock_.elapsed() > deadline_; }

    // Answers a message box: Yes where it has one, else OK. The text is kept for the log.
    void Answer(QMessageBox* box, QMessageBox::StandardButton preferred = QMessageBox::Yes) {
        qInfo("message \"%s\" answered", qPrintable(box->text().simplified()));
        QAbstractButton* button = box->button(preferred);
        if (!button) button = box->button(QMessageBox::Yes);
        if (!button) button = box->button(QMessageBox::Ok);
        if (!button && !box->buttons().isEmpty()) button = box->buttons().first();
        if (button) {
            QTimer::singleShot(0, button, &QAbstractButton::click);
        } else {
            QTimer::singleShot(0, box, &QDialog::reject);
        }
    }

    // From the event loop, never from a tick: Esc may ask a question, whose own loop would
    // hold the tick that is waiting to answer it.
    static void SendEscape(QWidget* window) { SendKey(window, Qt::Key_Escape); }

    static void SendKey(QWidget* window, Qt::Key key) {
        QWidget* focus = window->focusWidget();
        QPointer<QWidget> target = focus && focus->window() == window ? focus : window;
        QTimer::singleShot(0, target, [target, key] {
            if (target) QTest::keyClick(target, key);
        });
    }

    void Tick() {
        if (tour_.elapsed() > kTourMs && phase_ != Phase::Finished) {
            Fail(QStringLiteral("the tour took too long; closing every window"));
            phase_ = Phase::Finished;
            index_ = static_cast<int>(steps_.size());
        }
        if (phase_ == Phase::Finished) {
            tick_.stop();
            // Whatever is still open is closed, so the test ends.
            while (QWidget* top = Top()) {
                Fail(QStringLiteral("left open: ") + NameOf(top));
                if (auto* dialog = qobject_cast<QDialog*>(top)) {
                    dialog->reject();
                } else {
                    top->close();
                }
                QCoreApplication::processEvents();
            }
            return;
        }
        switch (phase_) {
        case Phase::Start: StartStep(); break;
        case Phase::Opening: WaitForWindow(); break;
        case Phase::Settling: TakeShot(); break;
        case Phase::Closing: WaitForClose(); break;
        case Phase::Finished: break;
        }
    }

    void StartStep() {
        const Step& step = Current();
        QWidget* top = Top();
        if (!clock_.isValid()) clock_.start();
        if (!top || top->objectName() != step.from) {
            // The window before may still be on its way out.
            if (!startWait_.isValid()) startWait_.start();
            if (startWait_.elapsed() < kCloseMs) return;
            startWait_.invalidate();
            Fail(QStringLiteral("expected ") + step.from + QStringLiteral(" on top, found ") + NameOf(top));
            Next();
            return;
        }
        startWait_.invalidate();
        switch (step.kind) {
        case Step::Kind::Shoot:
            window_ = top;
            Arm(Phase::Settling, kOpenMs);
            return;
        case Step::Kind::Close:
            window_ = top;
            SendEscape(top);
            Arm(Phase::Closing, kCloseMs);
            return;
        case Step::Kind::Open: break;
        }
        shown_.remove(step.window);
        QObject* trigger = top->findChild<QAction*>(step.entry);
        if (!trigger) trigger = top->findChild<QAbstractButton*>(step.entry);
        if (!trigger) {
            Fail(QStringLiteral("no entry ") + step.entry + QStringLiteral(" in ") + step.from);
            Next();
            return;
        }
        const bool enabled = qobject_cast<QAction*>(trigger) ? static_cast<QAction*>(trigger)->isEnabled()
                                                             : static_cast<QAbstractButton*>(trigger)->isEnabled();
        if (!enabled) {
            Fail(QStringLiteral("the entry ") + step.entry + QStringLiteral(" is disabled"));
            Next();
            return;
        }
        // Triggered from the event loop: the window it opens runs its own loop inside.
        if (auto* action = qobject_cast<QAction*>(trigger)) {
            QTimer::singleShot(0, action, [action] { action->trigger(); });
        } else {
            auto* button = static_cast<QAbstractButton*>(trigger);
            QTimer::singleShot(0, button, [button] { button->click(); });
        }
        asked_ = false;
        Arm(Phase::Opening, kOpenMs);
    }

    void WaitForWindow() {
        const Step& step = Current();
        QWidget* top = Top();
        if (auto* box = qobject_cast<QMessageBox*>(top)) {
            // A question over the window itself: the window is on screen below it.
            if (step.closing == Closing::AnswerQuestion && shown_.contains(step.window)) {
                window_ = FindWindow(step.window);
                if (window_) {
                    Arm(Phase::Settling, kOpenMs);
                    return;
                }
            }
            if (!step.question.isEmpty() && !asked_ && box->text().startsWith(step.question)) {
                asked_ = true;
                Answer(box);
                return;
            }
            Fail(QStringLiteral("unexpected message \"") + box->text().simplified() + QLatin1Char('"'));
            Answer(box, QMessageBox::Ok);
            return;
        }
        if (top && top->objectName() == step.window && top->isVisible()) {
            window_ = top;
            Arm(Phase::Settling, kOpenMs);
            return;
        }
        if (step.closing == Closing::ByItself && shown_.contains(step.window) &&
            (!top || top->objectName() == step.from)) {
            // It came and went before a tick saw it on top: opened and closed by itself.
            qInfo("%s opened and closed by itself", qPrintable(step.window));
            Next();
            return;
        }
        if (Late()) {
            Fail(QStringLiteral("did not open (on top: ") + NameOf(top) + QLatin1Char(')'));
            if (top && top->objectName() != step.from) CloseByForce(top);
            Next();
        }
    }

    QWidget* FindWindow(const QString& name) const {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == name && widget->isVisible()) return widget;
        }
        return nullptr;
    }

    void TakeShot() {
        const Step& step = Current();
        if (!window_) {
            if (step.closing == Closing::ByItself) {
                qInfo("%s closed by itself before its screenshot", qPrintable(step.window));
                Next();
                return;
            }
            Fail(QStringLiteral("closed before its screenshot"));
            Next();
            return;
        }
        QWindow* handle = window_->windowHandle();
        const bool exposed = handle && handle->isExposed();
        // A window that closes when its work is done is taken as soon as it shows.
        const qint64 settle = step.closing == Closing::ByItself ? 0 : kSettleMs;
        if ((!exposed || clock_.elapsed() - phaseStarted_ < settle) && !Late()) return;
        if (!exposed) Fail(QStringLiteral("never exposed on the screen"));

        if (step.caption.isEmpty() && window_->windowTitle().isEmpty()) Fail(QStringLiteral("no caption"));
        if (!step.caption.isEmpty() && window_->windowTitle() != step.caption) {
            Fail(QStringLiteral("caption \"") + window_->windowTitle() + QStringLiteral("\", expected \"") +
                 step.caption + QLatin1Char('"'));
        }
        // What the X server shows, unless a question stands over the window: then Qt's own
        // rendering of it.
        const bool covered = Top() != window_;
        QImage image;
        if (!covered && handle) image = handle->screen()->grabWindow(window_->winId()).toImage();
        if (image.isNull()) image = window_->grab().toImage();
        visited_.insert(step.window);
        QString name = step.window;
        if (shotNames_.contains(name)) name += QLatin1Char('-') + step.entry;
        shotNames_.insert(name);
        const QString path = out_.filePath(name + QStringLiteral(".png"));
        if (image.isNull() || !image.save(path, "PNG")) {
            Fail(QStringLiteral("no screenshot written to ") + path);
        } else {
            shots_ << path;
            const int colours = Colours(image, kEnoughColours);
            qInfo("%s: %dx%d, %s%d colours%s", qPrintable(path), image.width(), image.height(),
                  colours >= kEnoughColours ? ">= " : "", colours, covered ? " (under its question)" : "");
            if (colours < kEnoughColours) Fail(QStringLiteral("looks blank: %1 colours in ").arg(colours) + path);
        }

        switch (step.closing) {
        case Closing::StaysOpen: Next(); return;
        case Closing::ByItself: Arm(Phase::Closing, kCloseMs); return;
        case Closing::EnterAndTold:
            SendKey(window_, Qt::Key_Return);
            Arm(Phase::Closing, kOpenMs);
            return;
        case Closing::AnswerQuestion:
            if (auto* box = qobject_cast<QMessageBox*>(Top())) Answer(box, QMessageBox::No);
            Arm(Phase::Closing, kCloseMs);
            return;
        case Closing::Escape:
        case Closing::EscapeAndYes:
        case Closing::EscapeAndNo:
            SendEscape(window_);
            Arm(Phase::Closing, kCloseMs);
            return;
        }
    }

    void WaitForClose() {
        const Step& step = Current();
        QWidget* top = Top();
        if (auto* box = qobject_cast<QMessageBox*>(top)) {
            if (step.closing == Closing::EnterAndTold && (!window_ || !window_->isVisible()) &&
                box->text().contains(step.question)) {
                Answer(box, QMessageBox::Ok);
                Next();
            } else if (step.closing == Closing::EscapeAndYes) {
                Answer(box);
            } else if (step.closing == Closing::EscapeAndNo) {
                Answer(box, QMessageBox::No);
            } else {
                Fail(QStringLiteral("unexpected message on closing \"") + box->text().simplified() + QLatin1Char('"'));
                Answer(box, QMessageBox::Ok);
            }
            return;
        }
        if (step.closing == Closing::EnterAndTold && (!window_ || !window_->isVisible())) {
            // The work goes on in the windows it opens; the message that ends it ends the step.
            if (Late()) {
                Fail(QStringLiteral("no message naming ") + step.question);
                Next();
            }
            return;
        }
        if (!window_ || !window_->isVisible()) {
            Next();
            return;
        }
        if (Late()) {
            Fail(step.closing == Closing::ByItself       ? QStringLiteral("did not close when done")
                 : step.closing == Closing::EnterAndTold ? QStringLiteral("did not close with Enter")
                                                         : QStringLiteral("did not close with Esc"));
            CloseByForce(window_);
            Next();
        }
    }

    void CloseByForce(QWidget* window) {
        if (auto* dialog = qobject_cast<QDialog*>(window)) {
            QTimer::singleShot(0, dialog, &QDialog::reject);
        } else {
            QTimer::singleShot(0, window, &QWidget::close);
        }
    }

    QVector<Step> steps_;
    QDir out_;
    int index_ = 0;
    Phase phase_ = Phase::Start;
    QPointer<QWidget> window_;
    QTimer tick_;
    QElapsedTimer clock_;
    QElapsedTimer tour_;
    QElapsedTimer startWait_;
    qint64 deadline_ = 0;
    qint64 phaseStarted_ = 0;
    bool asked_ = false;
    QSet<QString> shown_;
    QSet<QString> shotNames_;
    QSet<QString> visited_;
    QStringList failures_;
    QStringList shots_;
};

// What the tour knows of a calculator window beyond its registration: its caption (a
// window not listed here need only have one), how it closes, and the steps taken inside
// it (Closing::StaysOpen) before it is closed.
struct CalculatorStop {
    CalculatorStop(const char* caption_ = "", Closing closing_ = Closing::Escape, QVector<Step> inside_ = {})
        : caption(caption_), closing(closing_), inside(std::move(inside_)) {}
    const char* caption;
    Closing closing;
    QVector<Step> inside;
};

const QHash<QString, CalculatorStop>& CalculatorStops() {
    static const QHash<QString, CalculatorStop> stops = {
        {"frmKllint", {"KALTOR (Lease/HP Calculator)"}},
        {"frmKlcint", {"KALTOR (Compound Interest)"}},
        {"frmKlsint", {"KALTOR (Simple Interest)"}},
        {"frmvarloan", {"Variable Repayment Loan"}},
        {"frmvarloan1", {"Variable Repayment Loan (Split Balance)"}},
        {"frmr78", {"Rule of 78 Interest Apportionment"}},
        {"frmlb", {"Lease/Buy Comparison"}},
        {"frmsink", {"Sinking Fund + Present Value"}},
        {"frmcumi", {"Cumulative Investment"}},
        {"frmpropsh", {"Compare Property to Share Returns"}},
        {"frmklca", {"Compound Accrual of Loan"}},
        {"frmdiv7",
         {"Division 7A Loan Calculation",
          Closing::StaysOpen,
          {Open("frmdiv7", "mnuopen", "frm7datacc", "Retrieve Data File"),
           Open("frmdiv7", "mnusaveas", "frm7datsav", "Store Data File"),
           Open("frmdiv7", "mnudelete", "frm7datacc", "Delete Data File"), Close("frmdiv7")}}},
        {"frmrateoninv", {"Effective Annual Interest Rate"}},
        {"frmdydte", {"Calculate Days Between any two Dates"}},
        {"frmsllmv", {"Sale of Leased Motor Vehicle"}},
        {"frmkllsll", {"Projected Long Service Leave Liability"}},
        {"frmlslc", {"Long Service Leave Calculation"}},
        {"frmcgtmain",
         {"Capital Gains Module",
          Closing::StaysOpen,
          {Open("frmcgtmain", "mnuDataInput", "frmCGTadd", "CGT Data Entry"),
           Open("frmcgtmain", "mnuUpdateCpi", "frmcpi", "Capital Gains System"),
           Open("frmcgtmain", "mnuOpen", "frmdatacc", "Select Data File to Process"),
           Open("frmcgtmain", "mnuSaveAs", "frmdatsav", "Store Data File"),
           // The data entry left one empty row, which holds nothing to save: leaving asks nothing.
           Close("frmcgtmain", Closing::Escape)}}},
        {"frmqtc", {"Quick Tax Calculator"}},
        {"frmcadd", {"Column Adder", Closing::EscapeAndYes}},
        {"frmap", {"Allocated Pension"}},
    };
    return stops;
}

// Every registered calculator window, opened from the main menu in the menu's order.
QVector<Step> CalculatorSteps(const char* main) {
    QVector<Step> steps;
    for (const CalculatorWindow& window : CalculatorWindows()) {
        const CalculatorStop stop = CalculatorStops().value(QString::fromLatin1(window.window));
        steps << Open(main, window.menuEntry, window.window, stop.caption, stop.closing) << stop.inside;
    }
    return steps;
}

QVector<Step> TourSteps() {
    const char* main = "frmKlmain";
    return QVector<Step>{
               Shoot("frmKlstart", "KALTOR Version 16.00"),
               Open("frmKlstart", "mnuabout", "frmabout", "About KALTOR", Closing::StaysOpen),
               Open("frmabout", "cmdother", "frmother", "Other Products Available from Quorel"),
               Close("frmabout"),
               Open("frmKlstart", "mncv", "frmcheckv", "Version Checker", Closing::AnswerQuestion),
               Open("frmKlstart", "mnuer", "sugemail", "Send an Email to Supplier", Closing::StaysOpen,
                    "The option you have selected will send an Email to"),
               Open("sugemail", "cmdemailsetup", "SetupForm", "Set Up Email Address Parameters"),
               Close("sugemail"),
               Open("frmKlstart", "mnuenter", main, "KALTOR", Closing::StaysOpen),
           } +
           CalculatorSteps(main) +
           QVector<Step>{
               // Utilities
               Open(main, "mnusysut", "frmUsrOpt", "User Options"),
               Open(main, "mnupselect", "frmrbpmode", "Printer Mode Report Settings"),
               Open(main, "mnupageset", "frmPageSetup", "Page Setup"),
               Open(main, "mnusetdate", "frmsettoday", "Set Today's Date"),
               Open(main, "mnurl", "frmrelocate", "Relocate Entities"),
               Open(main, "mnudispm", "frmDisplay", "DISPLAY REPORT"),
               // Printed to "Print to File (PDF)": the file is asked for, and where it went is said.
               Open(main, "mnuprtm", "dlgPdfFile", "Print to File (PDF)", Closing::EnterAndTold, "manual.pdf"),
               Open(main, "mnutxt", "frmToFileSel", "Select ASCII (Text) Output File"),
               Open(main, "txtmode", "frmrbpmode", "Printer Mode Report Settings"),
               Close(main),
               Close("frmKlstart"),
           };
}

}  // namespace

class TestTour : public QObject {
    Q_OBJECT

private slots:
    // An answer kept for a window that is no longer registered is a mistake in the table.
    void everyCalculatorStopIsARegisteredWindow() {
        QSet<QString> registered;
        for (const CalculatorWindow& window : CalculatorWindows()) registered << QString::fromLatin1(window.window);
        for (auto it = CalculatorStops().begin(); it != CalculatorStops().end(); ++it)
            QVERIFY2(registered.contains(it.key()), qPrintable(it.key()));
    }

    void everyWindowOpensShowsAndClosesWithEsc() {
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"),
                 "the tour runs on an X server: start it through tools/test-tour.sh");
        const QString outPath = qEnvironmentVariable("KALTOR_TOUR_DIR", QStringLiteral(KALTOR_BINARY_DIR "/tour"));
        QDir out(outPath);
        QVERIFY(out.removeRecursively() || !out.exists());
        QVERIFY(QDir().mkpath(outPath));

        // As the program starts (src/app/main.cpp), with a day-first system.
        const ProgramFolders folders = FindProgramFolders(CurrentExecutable(nullptr));
        std::error_code ec;
        std::filesystem::create_directories(folders.configDirectory, ec);
        std::filesystem::create_directories(folders.userDataDirectory, ec);
        StartupEnvironment env;
        env.folders = folders;
        env.systemShortDateFormat = "dd/MM/yyyy";
        SessionState session;
        QtPlatform platform;
        QCOMPARE(RunStartup(session, platform, env), StartupResult::Continue);
        ChooseDefaultWorkDirectory(session);
        // Printing the manual goes to a PDF in the tour folder, never to a real printer.
        {
            IniFile settings = Settings(session);
            QVERIFY(settings.WriteText(session.productName, "wrkprint", kPdfPrinterName));
            QVERIFY(settings.WriteText("Email", "SMTPServerDomain", "smtp.example.invalid"));
            QVERIFY(settings.WriteText("Email", "EmailAddress", "tour@example.invalid"));
        }
        SetPdfPrinterFile(out.filePath(QStringLiteral("manual.pdf")));
        LoadApplicationPrinter(session, platform);

        AppContext context{session, platform};
        WindowCatalog catalog;
        InstallProgram(catalog);
        frmKlstart start(context, catalog);
        Tourist tourist(TourSteps(), out);
        start.exec();

        QVERIFY2(tourist.Failures().isEmpty(), qPrintable(tourist.Failures().join(QLatin1Char('\n'))));
        // The start window is gone before the tick that sees it closed.
        QTRY_COMPARE_WITH_TIMEOUT(tourist.StepsDone(), static_cast<int>(TourSteps().size()), 5000);
        QVERIFY(QFile::exists(out.filePath(QStringLiteral("manual.pdf"))));
        for (const CalculatorWindow& window : CalculatorWindows())
            QVERIFY2(tourist.Visited().contains(QString::fromLatin1(window.window)),
                     qPrintable(QStringLiteral("the tour never saw ") + QString::fromLatin1(window.window)));
        qInfo("%d screenshots in %s", static_cast<int>(tourist.Shots().size()), qPrintable(outPath));
    }
};

QTEST_MAIN(TestTour)
#include "test_tour.moc"
