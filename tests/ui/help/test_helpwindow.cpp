// The alternate help choice ("finger" 1): F1 in every window, and every Help button
// and "Help &Contents", show that window's page (or the contents) in KALTOR's own help
// window beside it; the help window's contents, Back and Forward, search and keys.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QTreeWidget>

#include "desktop/nativepath.h"
#include "help/frmhelp.h"
#include "helptestkit.h"
#include "testmain.h"

using namespace kaltor;
using namespace kaltor::helptest;

namespace {

// Finds only a help window whose parent is this window itself, not one further down; the tests use
// this to see which window a help window belongs to, and it returns null when there is none.
frmhelp* HelpOf(QWidget* window) { return window->findChild<frmhelp*>(QString(), Qt::FindDirectChildrenOnly); }

// Plain text of the page shown in the help window's browser; the browser named brwhelp must exist.
QString Shown(frmhelp* help) { return help->findChild<QTextBrowser*>(QStringLiteral("brwhelp"))->toPlainText(); }

// Searches the contents tree at every depth for an item whose text is exactly the title, returning
// the first match or null.
QTreeWidgetItem* ContentsItem(frmhelp* help, const QString& title) {
    auto* tree = help->findChild<QTreeWidget*>(QStringLiteral("lstcontents"));
    const auto items = tree->findItems(title, Qt::MatchExactly | Qt::MatchRecursive);
    return items.isEmpty() ? nullptr : items.first();
}

// Titles in the search result list, in the list's order.
QStringList Found(frmhelp* help) {
    QStringList titles;
    auto* list = help->findChild<QListWidget*>(QStringLiteral("lstfound"));
    for (int i = 0; i < list->count(); ++i) titles << list->item(i)->text();
    return titles;
}

// Every help window on screen.
QList<frmhelp*> HelpWindows() {
    // Walks every top-level window, so a help window counts wherever it is parented, but only
    // while visible; a count of one shows that no second help window was made.
    QList<frmhelp*> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* help = qobject_cast<frmhelp*>(w); help && help->isVisible()) windows << help;
    return windows;
}

// Builds a failure message giving the help window, the window and the screen's free area, each as
// "x,y widthxheight", to show why a placement check failed.
QString Describe(const QWidget* help, const QWidget* window) {
    const auto text = [](const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    return QStringLiteral("help %1, window %2, screen %3")
        .arg(text(help->frameGeometry()), text(window->frameGeometry()), text(window->screen()->availableGeometry()));
}

}  // namespace

class TestHelpWindow : public QObject {
    Q_OBJECT

private slots:
    void f1AndHelpControlsShowTheWindowsPage_data() { AddWindowRows(); }
    // Runs once per window row under help choice "1": F1 must create a help window that shows the
    // window's page, with no desktop document opened and no message added, and the window's Help
    // control must show its own page in that same help window.
    void f1AndHelpControlsShowTheWindowsPage() {
        QFETCH(int, index);
        const WindowCase& c = AllWindows()[static_cast<std::size_t>(index)];
        HelpSession s("1");
        QCOMPARE(s.ui.session.helpKind, 1);
        std::unique_ptr<QDialog> window = c.open(s);
        QVERIFY2(window, "the window did not open");
        QCOMPARE(window->objectName(), ObjectNameOf(c));
        window->show();
        UnexpectedModals modals(window.get());
        const HelpTopic* topic = HelpTopicOfWindow(window->objectName().toStdString());
        QVERIFY2(topic, "no help page for this window");
        // Counted before F1, so the check after it proves F1 added no message.
        const std::size_t messages = s.ui.platform.messages.size();

        // No help window may exist yet, so the one found after F1 is known to come from that key.
        QVERIFY(!HelpOf(window.get()));
        PressF1(window.get());
        frmhelp* help = HelpOf(window.get());
        QVERIFY2(help, "no help window");
        QVERIFY(help->isVisible());
        QCOMPARE(help->CurrentPage(), QString::fromLatin1(topic->page));
        QVERIFY2(Shown(help).contains(window->windowTitle()), qPrintable(window->windowTitle()));
        QVERIFY(s.ui.platform.openedDocuments.empty());
        QCOMPARE(s.ui.platform.messages.size(), messages);

        if (*c.helpControl) {
            QVERIFY2(UseHelpControl(window.get(), c.helpControl), c.helpControl);
            // The same help window shows the page the control asks for.
            QCOMPARE(window->findChildren<frmhelp*>().size(), 1);
            QCOMPARE(HelpOf(window.get())->CurrentPage(), QString::fromLatin1(c.helpControlPage));
        }
        QVERIFY(s.ui.platform.openedDocuments.empty());
        QVERIFY2(modals.seen.isEmpty(), qPrintable(modals.seen.join(',')));
        QVERIFY(window->isVisible());
    }

    void f1AgainReusesTheHelpWindow() {
        HelpSession s("1");
        frmKlcint window(s.Context());
        window.show();
        PressF1(&window);
        frmhelp* help = HelpOf(&window);
        QVERIFY(help);
        // Moves away from the window's page, so the second F1 is seen to bring the page back
        // rather than leave it alone.
        help->Open(QStringLiteral("index.html"));
        PressF1(&window);
        QCOMPARE(window.findChildren<frmhelp*>().size(), 1);
        QCOMPARE(HelpOf(&window)->CurrentPage(), QStringLiteral("compoundinterest.html"));
    }

    // The caption names the help once, then the page.
    void theCaptionNamesThePage() {
        // Built straight on the source help folder, with no session or window behind it.
        frmhelp help(SourceHelpFolder());
        for (const HelpTopic& topic : HelpTopics()) {
            help.Open(QString::fromLatin1(topic.page));
            // For each topic the caption is "KALTOR Help - " followed by that topic's title.
            QCOMPARE(help.windowTitle(), QStringLiteral("KALTOR Help - ") + QLatin1String(topic.title));
        }
    }

    // F1 in the window a menu opened shows its page in the help window already open for
    // the menu, which moves to that window (beside a window behind it, it could not be used).
    void f1InAnotherWindowReusesTheOpenHelpWindow() {
        // The help window first opens for the menu; then F1 in a calculator whose parent is the
        // menu must show the calculator's page without making a second help window.
        HelpSession s("1");
        frmKlmain menu(s.Context(), s.catalog);
        menu.show();
        PressF1(&menu);
        // A QPointer goes null when the help window is destroyed, which the later checks rely on.
        QPointer<frmhelp> help = HelpOf(&menu);
        QVERIFY(help);
        frmKlcint calculator(s.Context(), &menu);
        calculator.show();
        PressF1(&calculator);
        QCOMPARE(HelpWindows().size(), 1);
        // After the second F1 the same help window is a direct child of the calculator.
        QCOMPARE(HelpOf(&calculator), help.data());
        QCOMPARE(help->CurrentPage(), QStringLiteral("compoundinterest.html"));
        QVERIFY(help->isVisible());
    }

    // The help window stands beside the window it explains, and opens again where the
    // user last put it unless that would cover the window.
    void theHelpWindowStandsBesideTheWindow() {
        HelpSession s("1");
        frmsettoday window(s.Context());
        window.show();
        const QRect area = window.screen()->availableGeometry();
        // Puts the window in the top-left corner of the free area, so there is room for the help
        // window beside it.
        window.move(area.topLeft());
        PressF1(&window);
        QPointer<frmhelp> help = HelpOf(&window);
        QVERIFY(help);
        // The help window must not overlap the window and must lie wholly inside the screen's free
        // area.
        QVERIFY2(!help->frameGeometry().intersects(window.frameGeometry()), qPrintable(Describe(help, &window)));
        QVERIFY2(area.contains(help->frameGeometry()), qPrintable(Describe(help, &window)));

        // Put somewhere else by the user, closed and opened again: where the user put it.
        const QPoint chosen = window.frameGeometry().bottomLeft() + QPoint(0, 1);
        help->resize(520, 320);
        help->move(chosen);
        // Closing must destroy the help window: the QTRY_VERIFY waits for the QPointer to go null,
        // so a help window that only hid would fail here.
        help->close();
        QTRY_VERIFY(!help);
        PressF1(&window);
        help = HelpOf(&window);
        QVERIFY(help);
        // The reopened help window must come back at the place and size the user gave it.
        QCOMPARE(help->pos(), chosen);
        QCOMPARE(help->size(), QSize(520, 320));

        // Not over the window, though.
        help->close();
        QTRY_VERIFY(!help);
        // The window now sits where the help window was remembered, so reopening there would cover
        // it; the help window must be placed elsewhere instead.
        window.move(chosen);
        PressF1(&window);
        help = HelpOf(&window);
        QVERIFY(help);
        QVERIFY2(!help->frameGeometry().intersects(window.frameGeometry()), qPrintable(Describe(help, &window)));
    }

    // The user's keys in the help window stay there: Esc closes the help, not the window
    // beside it, and typing in its search box is not filtered as the window's boxes are.
    void theHelpWindowKeepsItsOwnKeys() {
        HelpSession s("1");
        frmKlcint window(s.Context());
        window.show();
        PressF1(&window);
        QPointer<frmhelp> help = HelpOf(&window);
        QVERIFY(help);
        auto* search = help->findChild<QLineEdit*>(QStringLiteral("txtsearch"));
        // Typed into the help window's search box, the text must arrive unchanged and without a
        // beep.
        QTest::keyClicks(search, QStringLiteral("Rule 78"));
        QCOMPARE(search->text(), QStringLiteral("Rule 78"));
        QCOMPARE(s.ui.platform.beeps, 0);
        // F1 inside the help window opens the help window's own page; the text shown must hold the
        // caption's part before " - ".
        QTest::keyClick(search, Qt::Key_F1);
        QCOMPARE(help->CurrentPage(), QStringLiteral("helpwindow.html"));
        QVERIFY2(Shown(help).contains(help->windowTitle().section(QStringLiteral(" - "), 0, 0)), "");
        // Esc must close the help window only, destroying it, while the window beside it stays
        // shown.
        QTest::keyClick(search, Qt::Key_Escape);
        QTRY_VERIFY(!help);
        QVERIFY(window.isVisible());
    }

    void contentsBackAndForward() {
        // With only one page opened there is nothing to go back or forward to, so both buttons
        // start disabled.
        frmhelp help(SourceHelpFolder());
        help.Open(QStringLiteral("index.html"));
        help.show();
        auto* back = help.findChild<QPushButton*>(QStringLiteral("cmdback"));
        auto* forward = help.findChild<QPushButton*>(QStringLiteral("cmdforward"));
        QVERIFY(!back->isEnabled());
        QVERIFY(!forward->isEnabled());

        // Every page is in the contents, under its title, and opens from there.
        auto* tree = help.findChild<QTreeWidget*>(QStringLiteral("lstcontents"));
        for (const HelpTopic& topic : HelpTopics()) {
            QTreeWidgetItem* item = ContentsItem(&help, QString::fromLatin1(topic.title));
            QVERIFY2(item, topic.title);
            // Only making the item current, without a click, must open its page.
            tree->setCurrentItem(item);
            QCOMPARE(help.CurrentPage(), QString::fromLatin1(topic.page));
        }
        help.Open(QStringLiteral("compoundinterest.html"));
        help.Open(QStringLiteral("simpleinterest.html"));
        // The contents tree follows pages opened by Open as well, not only those chosen in it.
        QCOMPARE(tree->currentItem()->text(0), QString::fromLatin1(HelpTopicOfPage("simpleinterest.html")->title));
        QVERIFY(back->isEnabled());
        // With the history holding the contents, compoundinterest.html and simpleinterest.html,
        // Back goes to the second and Forward returns to the third, after which Forward has
        // nowhere left to go.
        back->click();
        QCOMPARE(help.CurrentPage(), QStringLiteral("compoundinterest.html"));
        QCOMPARE(tree->currentItem()->text(0), QString::fromLatin1(HelpTopicOfPage("compoundinterest.html")->title));
        QVERIFY(forward->isEnabled());
        forward->click();
        QCOMPARE(help.CurrentPage(), QStringLiteral("simpleinterest.html"));
        QVERIFY(!forward->isEnabled());
        // The Contents button goes back to index.html whatever page is shown.
        help.findChild<QPushButton*>(QStringLiteral("cmdcontents"))->click();
        QCOMPARE(help.CurrentPage(), QStringLiteral("index.html"));
        QVERIFY(help.windowTitle().startsWith(QStringLiteral("KALTOR Help")));
    }

    void searchFindsThePagesHoldingEveryWord() {
        frmhelp help(SourceHelpFolder());
        help.Open(QStringLiteral("index.html"));
        help.show();
        auto* search = help.findChild<QLineEdit*>(QStringLiteral("txtsearch"));
        auto* found = help.findChild<QLabel*>(QStringLiteral("lblfound"));

        // Return in the search box runs the search; the results are page titles in the list
        // lstfound.
        search->setText(QStringLiteral("benchmark"));
        QTest::keyClick(search, Qt::Key_Return);
        QVERIFY2(Found(&help).contains(QString::fromLatin1(HelpTopicOfWindow("frmdiv7")->title)),
                 qPrintable(Found(&help).join(',')));
        // Every word must be on the page, in any case.
        search->setText(QStringLiteral("BENCHMARK interest"));
        QTest::keyClick(search, Qt::Key_Return);
        const QStringList both = Found(&help);
        QVERIFY2(both.contains(QString::fromLatin1(HelpTopicOfWindow("frmdiv7")->title)), qPrintable(both.join(',')));
        QVERIFY2(!both.contains(QString::fromLatin1(HelpTopicOfWindow("frmKlcint")->title)),
                 qPrintable(both.join(',')));
        // Each title found is matched to its topic by title, and that page's text must hold both
        // words, in any case.
        for (const QString& title : both) {
            const HelpTopic* topic = nullptr;
            for (const HelpTopic& t : HelpTopics())
                if (title == QLatin1String(t.title)) topic = &t;
            QVERIFY(topic);
            const QString text = PlainTextOfPage(SourceHelpFolder() + topic->page);
            QVERIFY2(text.contains(QStringLiteral("benchmark"), Qt::CaseInsensitive) &&
                         text.contains(QStringLiteral("interest"), Qt::CaseInsensitive),
                     topic->page);
        }

        // A word on no page gives an empty list and the message in the label lblfound.
        search->setText(QStringLiteral("zqxjkv"));
        QTest::keyClick(search, Qt::Key_Return);
        QVERIFY(Found(&help).isEmpty());
        QCOMPARE(found->text(), QStringLiteral("No page holds all of these words."));

        // Choosing a page found shows it with the word selected.
        search->setText(QStringLiteral("Apportion"));
        QTest::keyClick(search, Qt::Key_Return);
        auto* list = help.findChild<QListWidget*>(QStringLiteral("lstfound"));
        QVERIFY(list->count() > 0);
        // The click is simulated by emitting itemClicked directly; the selection is compared in
        // lower case, so a capitalised word in the page still matches.
        list->setCurrentRow(0);
        emit list->itemClicked(list->item(0));
        auto* browser = help.findChild<QTextBrowser*>(QStringLiteral("brwhelp"));
        QCOMPARE(browser->textCursor().selectedText().toLower(), QStringLiteral("apportion"));
    }

    void aMissingHelpFolderIsReported() {
        HelpSession s("1");
        // Points the program directory at a folder that does not exist under the temporary home,
        // then runs the help choice again so that the help file follows it.
        s.ui.session.programDirectory = QFile::encodeName(s.home.filePath("nowhere")).toStdString() + "/";
        ChooseHelpFile(s.ui.session);
        s.ui.platform.activeCaption = "KALTOR (Simple Interest)";
        frmKlsint window(s.Context());
        window.show();
        // With no folder, F1 makes no help window and shows one message instead, titled with the
        // active window's caption and ending "Path Not Found".
        PressF1(&window);
        QVERIFY(!HelpOf(&window));
        QCOMPARE(s.ui.platform.messages.size(), std::size_t(1));
        QCOMPARE(ToQt(s.ui.platform.messages[0].text),
                 ToQt("Failed to open " + s.HelpFolder() + "simpleinterest.html. Path Not Found"));
        QCOMPARE(s.ui.platform.messages[0].title, std::string("KALTOR (Simple Interest)"));
    }

    // Changing the choice in User Options takes effect at once.
    void theChoiceOfUserOptionsTakesEffectAtOnce() {
        // The session starts with choice "0"; choosing ssohlp and pressing OK must set choice 1 at
        // once, so the next F1 shows the help window and hands nothing to the desktop.
        HelpSession s("0");
        frmUsrOpt options(s.Context());
        options.show();
        options.findChild<QAbstractButton*>(QStringLiteral("ssohlp"))->click();
        options.findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
        QCOMPARE(s.ui.session.helpKind, 1);
        frmKlcint window(s.Context());
        window.show();
        PressF1(&window);
        QVERIFY(HelpOf(&window));
        QVERIFY(s.ui.platform.openedDocuments.empty());
    }
};

KALTOR_TEST_MAIN(TestHelpWindow)
#include "test_helpwindow.moc"
