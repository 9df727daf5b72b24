// Where the keys go after a window closes: the window that opened it has them back,
// also when the closing window had just shown a message box (real boxes here, answered
// as the user answers them).
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>
#include <functional>
#include <vector>

#include "base/kaltordialog.h"
#include "base/qtplatform.h"
#include "base/windowcatalog.h"
#include "shell/frmklstart.h"
#include "shell/inifile.h"
#include "shell/messages.h"
#include "supplier/frmcheckv.h"
#include "testmain.h"
#include "uitestkit.h"

using namespace kaltor;

namespace {

// A window with one box, as a calculator is.
class Opener : public KaltorDialog {
public:
    // Its one box takes the focus before the inner window opens, and is where the focus must be
    // once that window has closed.
    explicit Opener(AppContext& context) : KaltorDialog(context) {
        setObjectName(QStringLiteral("opener"));
        box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("txtbox"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(box);
    }
    QLineEdit* box = nullptr;
};

// A window that, once on screen, says something in a message box and closes.
class SaysAndCloses : public KaltorDialog {
public:
    explicit SaysAndCloses(AppContext& context, QWidget* parent) : KaltorDialog(context, parent) {
        setObjectName(QStringLiteral("inner"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLineEdit(this));
        // The zero-delay timer runs once exec has started the window's event loop, so the warning
        // box opens while this window is on screen, and the window closes straight after the box
        // is answered.
        QTimer::singleShot(0, this, [this] {
            ShowWarning(GetPlatform(), Session(), "Something went wrong.");
            reject();
        });
    }
};

class FailingFetch : public FileFetcher {
public:
    // Every fetch fails with a refused connection, so the version checker reaches its failure
    // message without a network.
    FetchResult Fetch(const FetchRequest&) override { return {false, {}, "Connection refused"}; }
};

// Presses the buttons given, one on each message box as it opens.
class AnswerBoxes {
public:
    explicit AnswerBoxes(std::vector<QMessageBox::StandardButton> presses)
        : presses_(std::move(presses)), poll_(nullptr, 10, [this](QWidget* modal) {
              auto* box = qobject_cast<QMessageBox*>(modal);
              // Anything but a visible message box is ignored, and once every press is used
              // nothing more is clicked, so answered counts exactly the boxes that got one.
              if (!box || !box->isVisible() || answered >= static_cast<int>(presses_.size())) return;
              box->button(presses_[static_cast<std::size_t>(answered++)])->click();
          }) {}
    int answered = 0;

private:
    std::vector<QMessageBox::StandardButton> presses_;
    // Declared after presses_, so the list is built before the poll whose callback reads it.
    ModalPoll poll_;
};

struct Session {
    QTemporaryDir scratch;
    SessionState session;
    QtPlatform platform;
    AppContext context{session, platform};
    Session() {
        session.dates = DateSettingsFor('d');
        session.settingsPath = std::filesystem::path(scratch.filePath(QStringLiteral("QUOREL.INI")).toStdString());
        session.programDirectory = scratch.path().toStdString() + "/";
        session.workDirectory = scratch.path().toStdString();
        // A version-check server is written to the settings before any window reads them; the
        // failing fetcher answers whatever is asked of it.
        IniFile(session.settingsPath).WriteText("VersionCheck", "Server", "ftp://ftp.quorel.example");
    }
};

}  // namespace

class TestFocusReturn : public QObject {
    Q_OBJECT
private slots:
    void aWindowClosedAfterAMessageBox();
    void theVersionCheckerClosedAfterItsMessage_data();
    void theVersionCheckerClosedAfterItsMessage();
};

void TestFocusReturn::aWindowClosedAfterAMessageBox() {
    Session s;
    Opener opener(s.context);
    QVERIFY(ShowAndActivate(&opener));
    opener.box->setFocus();
    // Created before the inner window, so its poll is already running when the warning box appears
    // inside exec.
    AnswerBoxes answers({QMessageBox::Ok});
    {
        // The inner window is destroyed at the closing brace, so the checks below see the focus
        // after it is gone.
        SaysAndCloses inner(s.context, &opener);
        inner.exec();
    }
    QCOMPARE(answers.answered, 1);
    // Activation comes back through the event loop, so it is retried until it settles.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&opener));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(opener.box));
}

void TestFocusReturn::theVersionCheckerClosedAfterItsMessage_data() {
    QTest::addColumn<QList<int>>("presses");
    QTest::newRow("No to the question") << QList<int>{QMessageBox::No};
    QTest::newRow("the connection fails") << QList<int>{QMessageBox::Yes, QMessageBox::Ok};
}

void TestFocusReturn::theVersionCheckerClosedAfterItsMessage() {
    QFETCH(QList<int>, presses);
    Session s;
    FailingFetch fetch;
    WindowCatalog catalog;
    QStringList opened;
    // The entry builds the version checker on the failing fetcher and notes its name, so the test
    // can tell that the menu action opened that window and nothing else.
    catalog.Add(QStringLiteral("mncv"), [&](AppContext& context, QWidget* parent) {
        frmcheckv window(context, fetch, parent);
        opened << window.objectName();
        window.exec();
    });
    frmKlstart start(s.context, catalog);
    QVERIFY(ShowAndActivate(&start));
    std::vector<QMessageBox::StandardButton> buttons;
    // The data column holds ints; each is turned back into the button it names.
    for (int press : presses) buttons.push_back(QMessageBox::StandardButton(press));
    AnswerBoxes answers(buttons);
    // Triggering blocks until the checker closes, while the answerer presses No, or Yes and then
    // OK on the failure message.
    start.findChild<QAction*>(QStringLiteral("mncv"))->trigger();
    QCOMPARE(opened, QStringList{QStringLiteral("frmcheckv")});
    QCOMPARE(answers.answered, static_cast<int>(presses.size()));
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&start));
    QVERIFY(QApplication::focusWidget());
    // The focus may rest on any control, as long as it is inside the start window.
    QCOMPARE(QApplication::focusWidget()->window(), static_cast<QWidget*>(&start));
}

KALTOR_TEST_MAIN(TestFocusReturn)
#include "test_focusreturn.moc"
