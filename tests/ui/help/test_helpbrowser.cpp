// The default help choice ("finger" 0): F1 in every window, and every Help button and
// "Help &Contents", hand that window's page (or the contents) to the desktop's browser.
// Also what every choice relies on: the pages are there, in the source and in the
// build tree, complete, linked to one another, and every window has one.
#include <QAbstractButton>
#include <QDirIterator>
#include <QFileDialog>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>

#include "desktop/nativepath.h"
#include "help/frmhelp.h"
#include "helptestkit.h"
#include "testmain.h"

using namespace kaltor;
using namespace kaltor::helptest;

namespace {

QString Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

std::vector<std::string> Only(const std::string& path) { return {path}; }

}  // namespace

class TestHelpBrowser : public QObject {
    Q_OBJECT

private slots:
    void f1AndHelpControlsOpenTheWindowsPage_data() { AddWindowRows(); }
    void f1AndHelpControlsOpenTheWindowsPage() {
        QFETCH(int, index);
        const WindowCase& c = AllWindows()[static_cast<std::size_t>(index)];
        HelpSession s("0");
        QCOMPARE(s.ui.session.helpKind, 0);
        std::unique_ptr<QDialog> window = c.open(s);
        QVERIFY2(window, "the window did not open");
        QCOMPARE(window->objectName(), ObjectNameOf(c));
        window->show();
        UnexpectedModals modals(window.get());
        const HelpTopic* topic = HelpTopicOfWindow(window->objectName().toStdString());
        QVERIFY2(topic, "no help page for this window");
        const std::string page = s.HelpFolder() + topic->page;

        auto& platform = s.ui.platform;
        platform.openedDocuments.clear();
        const std::size_t messages = platform.messages.size();
        PressF1(window.get());
        QCOMPARE(platform.openedDocuments, Only(page));
        QCOMPARE(platform.messages.size(), messages);
        const QString text = PlainTextOfPage(PathToQt(page));
        QVERIFY2(text.contains(window->windowTitle()), qPrintable(window->windowTitle()));

        if (*c.helpControl) {
            platform.openedDocuments.clear();
            QVERIFY2(UseHelpControl(window.get(), c.helpControl), c.helpControl);
            QCOMPARE(platform.openedDocuments, Only(s.HelpFolder() + c.helpControlPage));
        }
        QVERIFY2(modals.seen.isEmpty(), qPrintable(modals.seen.join(',')));
        QVERIFY(window->isVisible());
    }

    void aMissingPageIsReportedAsTheDesktopReportsIt() {
        HelpSession s("0");
        s.ui.platform.openDocumentResult = 2;
        s.ui.platform.activeCaption = "KALTOR (Compound Interest)";
        frmKlcint window(s.Context());
        window.show();
        PressF1(&window);
        QCOMPARE(s.ui.platform.messages.size(), std::size_t(1));
        QCOMPARE(s.ui.platform.messages[0].title, std::string("KALTOR (Compound Interest)"));
        QCOMPARE(ToQt(s.ui.platform.messages[0].text),
                 ToQt("Failed to open " + s.HelpFolder() + "compoundinterest.html. File Not Found"));
        QVERIFY(window.isVisible());
    }

    // No browser (or none for web pages): the page is shown in KALTOR's own help window.
    void aPageNoBrowserCanShowOpensInTheHelpWindow_data() {
        QTest::addColumn<int>("result");
        QTest::newRow("no association") << 31;
        QTest::newRow("access denied") << 5;
    }
    void aPageNoBrowserCanShowOpensInTheHelpWindow() {
        QFETCH(int, result);
        HelpSession s("0");
        s.ui.platform.openDocumentResult = result;
        frmKlcint window(s.Context());
        window.show();
        PressF1(&window);
        QCOMPARE(s.ui.platform.openedDocuments, Only(s.HelpFolder() + "compoundinterest.html"));
        QVERIFY2(s.ui.platform.messages.empty(), s.ui.platform.LastText().c_str());
        auto* help = window.findChild<frmhelp*>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY2(help, "no help window");
        QVERIFY(help->isVisible());
        QCOMPARE(help->CurrentPage(), QStringLiteral("compoundinterest.html"));
    }

    // F1 is the help key of the start window too, not one of the keys that open the menu.
    void f1InTheStartWindowOpensNoMenu() {
        HelpSession s("0");
        frmKlstart start(s.Context(), s.catalog);
        start.show();
        UnexpectedModals modals(&start);
        QTest::keyClick(&start, Qt::Key_F1);
        QTest::qWait(60);
        QVERIFY2(modals.seen.isEmpty(), qPrintable(modals.seen.join(',')));
        QCOMPARE(s.ui.platform.openedDocuments, Only(s.HelpFolder() + "start.html"));
    }

    // Every window a menu entry of the start window or the main menu opens has its page.
    void everyWindowTheMenusOpenHasAPage() {
        HelpSession s("0");
        frmKlmain menu(s.Context(), s.catalog);
        frmKlstart start(s.Context(), s.catalog);
        QStringList opened;
        for (QDialog* window : {static_cast<QDialog*>(&menu), static_cast<QDialog*>(&start)}) {
            for (QAction* entry : window->findChildren<QAction*>()) {
                if (!entry->isEnabled() || entry->menu() || !s.catalog.Find(entry->objectName())) continue;
                ModalPoll poll(nullptr, 20, [&](QWidget* modal) {
                    // The desktop's own file dialog (a printout to a PDF file) is not one of ours.
                    if (!qobject_cast<QFileDialog*>(modal)) opened << modal->objectName();
                    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
                });
                entry->trigger();
            }
        }
        opened.removeDuplicates();
        QVERIFY2(opened.size() >= 30, qPrintable(opened.join(',')));
        for (const QString& name : opened)
            QVERIFY2(HelpTopicOfWindow(name.toStdString()), qPrintable("no help page for " + name));
    }

    // No page is left out of the window tests: every window with a page is opened above.
    void everyWindowWithAPageIsTested() {
        QSet<QString> tested;
        for (const WindowCase& c : AllWindows()) tested << ObjectNameOf(c);
        for (const HelpTopic& topic : HelpTopics()) {
            const QString window = QString::fromLatin1(topic.window);
            // The help window's own page is tested with the help window.
            if (window.isEmpty() || window == QLatin1String("frmhelp")) continue;
            QVERIFY2(tested.contains(window), qPrintable(window));
        }
    }

    void everyPageIsShippedAndCopiedIntoTheBuild_data() {
        QTest::addColumn<QString>("page");
        for (const HelpTopic& topic : HelpTopics()) QTest::newRow(topic.page) << QString::fromLatin1(topic.page);
        QTest::newRow("stylesheet") << QStringLiteral("kaltor.css");
    }
    void everyPageIsShippedAndCopiedIntoTheBuild() {
        QFETCH(QString, page);
        const QString shipped = Read(SourceHelpFolder() + page);
        QVERIFY2(!shipped.isEmpty(), "missing from data/help");
        const QString built = Read(BuildHelpFolder() + page);
        // The contents and the list of windows get their lists filled in on the way.
        if (shipped.contains(QStringLiteral("<!-- help "))) {
            QVERIFY2(!built.contains(QStringLiteral("<!-- help ")), "a list was not filled in");
            QVERIFY(built.size() > shipped.size());
        } else {
            QCOMPARE(built, shipped);
        }
    }

    // A page is a page: its window's sections, a worked example, the sources of its
    // figures and more than a few paragraphs; the shared style; links that lead somewhere.
    void noPageIsAStub_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("window");
        for (const HelpTopic& topic : HelpTopics())
            QTest::newRow(topic.page) << QString::fromLatin1(topic.page) << (*topic.window != '\0');
    }
    void noPageIsAStub() {
        QFETCH(QString, page);
        QFETCH(bool, window);
        const QString html = Read(BuildHelpFolder() + page);
        const QString text = PlainTextOfPage(BuildHelpFolder() + page);
        QVERIFY2(html.contains(QStringLiteral("<link rel=\"stylesheet\" href=\"kaltor.css\"")), "no shared style");
        QVERIFY2(html.contains(QStringLiteral("<title>")), "no title");
        QVERIFY2(html.count(QStringLiteral("<p>")) + html.count(QStringLiteral("<p ")) >= 5,
                 qPrintable(QString::number(html.count(QStringLiteral("<p>")))));
        QVERIFY2(text.size() > 1500, qPrintable(QString::number(text.size())));
        if (window) {
            for (const char* section : {"What it is for", "Worked example", "Where the figures come from"})
                QVERIFY2(html.contains(QStringLiteral("<h2>%1</h2>").arg(QLatin1String(section))), section);
            QVERIFY2(html.contains(QStringLiteral("href=\"index.html\"")), "no way back to the contents");
        }
        static const QRegularExpression link(QStringLiteral("href=\"([^\"#:]+)(#[^\"]*)?\""));
        for (auto it = link.globalMatch(html); it.hasNext();) {
            const QString target = it.next().captured(1);
            QVERIFY2(QFileInfo::exists(BuildHelpFolder() + target), qPrintable(page + " links to " + target));
        }
        static const QRegularExpression placeholder(QStringLiteral("TODO|TBD|lorem|to be written"),
                                                    QRegularExpression::CaseInsensitiveOption);
        QVERIFY2(!placeholder.match(text).hasMatch(), qPrintable(placeholder.match(text).captured()));
    }

    // The contents lead to every page, and the page of windows names every window, the
    // calculator windows with their titles.
    void theContentsAndTheWindowListReachEveryPage() {
        const QString contents = Read(BuildHelpFolder() + QString::fromLatin1(HelpContents().page));
        const QString windows = Read(BuildHelpFolder() + "windows.html");
        for (const HelpTopic& topic : HelpTopics()) {
            const QString href = QStringLiteral("href=\"%1\"").arg(QLatin1String(topic.page));
            if (&topic != &HelpContents()) QVERIFY2(contents.contains(href), topic.page);
            if (*topic.window) {
                QVERIFY2(windows.contains(href), topic.page);
                QVERIFY2(windows.contains(QStringLiteral("<code>%1</code>").arg(QLatin1String(topic.window))),
                         topic.window);
            }
        }
        for (const CalculatorWindow& calculator : CalculatorWindows())
            QVERIFY2(windows.contains(QStringLiteral("<td>%1</td><td><code>%2</code></td>")
                                          .arg(QString::fromLatin1(calculator.caption).toHtmlEscaped(),
                                               QLatin1String(calculator.window))),
                     calculator.window);
        // Nothing in the folder that the contents do not know.
        QDirIterator files(SourceHelpFolder(), {QStringLiteral("*.html")}, QDir::Files);
        while (files.hasNext()) {
            const QString name = QFileInfo(files.next()).fileName();
            QVERIFY2(HelpTopicOfPage(name.toStdString()), qPrintable(name));
        }
    }
};

KALTOR_TEST_MAIN(TestHelpBrowser)
#include "test_helpbrowser.moc"
