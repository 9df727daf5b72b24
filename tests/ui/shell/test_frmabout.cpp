// About, Other Products and the supplier file they read.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include "base/windowcatalog.h"
#include "shell/frmabout.h"
#include "shell/frmklstart.h"
#include "shell/frmother.h"
#include "shell/supplierdetails.h"
#include "shelltestsupport.h"
#include "testmain.h"
#include "uitestkit.h"

using namespace kaltor;
using kaltor::testing::ShellFixture;

// Exercises the About window (frmabout), the Other Products window (frmother) and the
// supplier-file helpers they use.
class TestAbout : public QObject {
    Q_OBJECT
private slots:
    void supplierFields_data();
    void supplierFields();
    void webAddress_data();
    void webAddress();
    void blocksShowTheSupplierFile();
    void missingSupplierFileKeepsBuiltInDetails();
    void otherProductsListsTheFile();
    void otherProductsWithoutAFileIsEmpty();
    void otherProductsLinesAreNotCut();
    void webPageAccessYesClosesAboutAndStart();
    void checkTablesShowsTheSelfTest();
};

// Fields split on commas and on line ends, with "\r\n" counting as one separator. Double quotes
// let a field hold commas and keep its blanks, while an unquoted field loses its surrounding
// blanks ("plain " gives "plain").
void TestAbout::supplierFields_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("quoted fields may hold commas")
        << QByteArray("\"Acme, Pty\",\"PO Box 1\",plain , \" padded \"\r\n")
        << QStringList{"Acme, Pty", "PO Box 1", "plain", " padded "};
    QTest::newRow("line ends separate fields too")
        << QByteArray("one\r\ntwo,three\nfour") << QStringList{"one", "two", "three", "four"};
    // A trailing comma yields one empty last field. The line end after it adds no further field,
    // and an empty file gives no fields at all.
    QTest::newRow("empty fields keep their place")
        << QByteArray("a,,c,\r\n") << QStringList{"a", "", "c", ""};
    QTest::newRow("an unclosed quote runs to the end")
        << QByteArray("\"open, never closed") << QStringList{"open, never closed"};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
}

void TestAbout::supplierFields() {
    QFETCH(QByteArray, text);
    QFETCH(QStringList, fields);
    QStringList got;
    for (const std::string& s : SplitSupplierFields(text.toStdString())) got << QString::fromStdString(s);
    QCOMPARE(got, fields);
}

void TestAbout::webAddress_data() {
    QTest::addColumn<QString>("webText");
    QTest::addColumn<QString>("address");
    QTest::newRow("text before www is dropped") << "Web: www.acme.example" << "http://www.acme.example";
    QTest::newRow("trailing blanks go") << "www.acme.example/kaltor  " << "http://www.acme.example/kaltor";
    QTest::newRow("no www gives the maker's site") << "acme.example" << kMakerWebAddress;
    QTest::newRow("empty text gives the maker's site") << "" << kMakerWebAddress;
}

void TestAbout::webAddress() {
    QFETCH(QString, webText);
    QFETCH(QString, address);
    QCOMPARE(QString::fromStdString(SupplierWebAddress(webText.toStdString())), address);
}

// sup.txt has ten quoted fields. Fields 1–4 form the distributor block, 5–7 the sales block, and
// 8–9 the support block after a leading empty line. Field 10 is in none of the three labels
// checked.
void TestAbout::blocksShowTheSupplierFile() {
    ShellFixture f;
    f.WriteProgramFile("sup.txt", "\"Acme Distribution\",\"PO Box 9\",\"Suite 2, 5 Main St\",\"Perth WA 6000\","
                                  "\"Ph 08 5550 0001\",\"Fax 08 5550 0002\",\"www.acme-dist.example\","
                                  "\"Ph 08 5550 0003\",\"Fax 08 5550 0004\",\"help@acme-dist.example\"\r\n");
    frmabout w(f.context);
    QCOMPARE(w.windowTitle(), QStringLiteral("About KALTOR"));
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("lblsysname"))->text(), QStringLiteral("KALTOR"));
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("lblversion"))->text(), QStringLiteral("16.00"));
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("lblsales"))->text(),
             QStringLiteral("Ph 08 5550 0001\nFax 08 5550 0002\nwww.acme-dist.example"));
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("lblsupport"))->text(),
             QStringLiteral("\nPh 08 5550 0003\nFax 08 5550 0004"));
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("lbldistrib"))->text(),
             QStringLiteral("Acme Distribution\nPO Box 9\nSuite 2, 5 Main St\nPerth WA 6000"));
    // The maker's own block never comes from the supplier's file.
    QVERIFY(!w.findChild<QLabel*>(QStringLiteral("lblowner"))->text().contains(QStringLiteral("Acme")));
}

// Without sup.txt the built-in SupplierDetails are shown. Its Field(1) heads the distributor
// block, and no message appears, so a missing file is not treated as an error.
void TestAbout::missingSupplierFileKeepsBuiltInDetails() {
    ShellFixture f;
    frmabout w(f.context);
    const SupplierDetails builtIn;
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("lbldistrib"))->text().section('\n', 0, 0),
             ToQt(builtIn.Field(1)));
    QVERIFY(w.findChild<QLabel*>(QStringLiteral("lblsales"))->text().contains(QStringLiteral("www.")));
    QVERIFY(f.platform.messages.empty());
}

void TestAbout::otherProductsListsTheFile() {
    ShellFixture f;
    // The file's one non-ASCII byte is read as a single-byte character, not as UTF-8. The blank
    // line stays as an empty item, and the final line end adds no item.
    f.WriteProgramFile("product.txt", "First product\r\nSecond product, caf\xe9 edition\r\n\r\nLast\r\n");
    frmother w(f.context);
    QCOMPARE(w.windowTitle(), QStringLiteral("Other Products Available from Quorel"));
    auto* list = w.findChild<QListWidget*>(QStringLiteral("lstProducts"));
    QStringList shown;
    for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
    QCOMPARE(shown, (QStringList{"First product", QString::fromUtf8("Second product, caf\xc3\xa9 edition"), "", "Last"}));
    // The first product is selected on opening.
    QCOMPARE(list->currentRow(), 0);
}

void TestAbout::otherProductsWithoutAFileIsEmpty() {
    ShellFixture f;
    frmother w(f.context);
    QCOMPARE(w.findChild<QListWidget*>(QStringLiteral("lstProducts"))->count(), 0);
    QVERIFY(f.platform.messages.empty());
}

void TestAbout::otherProductsLinesAreNotCut() {
    ShellFixture f;
    const QByteArray longest =
        "QUOREL ASSET REGISTER - Fixed asset register with tax and accounting depreciation schedules, "
        "site licences";
    f.WriteProgramFile("product.txt", "Short\r\n" + longest + "\r\nAnother\r\n");
    frmother w(f.context);
    // Widths are checked only after the window is shown and exposed, since the list's viewport
    // size is not settled before layout.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* list = w.findChild<QListWidget*>(QStringLiteral("lstProducts"));
    const int textWidth = list->fontMetrics().horizontalAdvance(QString::fromLatin1(longest));
    QVERIFY2(list->viewport()->width() >= textWidth,
             qPrintable(QString("%1 < %2").arg(list->viewport()->width()).arg(textWidth)));
    // A zero scroll maximum confirms the whole longest line fits without horizontal scrolling.
    QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
}

void TestAbout::webPageAccessYesClosesAboutAndStart() {
    // Each answer gets its own fixture, so queued answers and opened addresses do not carry over
    // between rounds.
    for (MessageAnswer answer : {MessageAnswer::Yes, MessageAnswer::No, MessageAnswer::Cancel}) {
        ShellFixture f;
        f.platform.answers = {answer};
        WindowCatalog catalog;
        frmKlstart start(f.context, catalog);
        start.show();
        // Start is About's parent, which is how Yes can close both windows.
        frmabout about(f.context, &start);
        about.show();
        QTest::mouseClick(about.findChild<QPushButton*>(QStringLiteral("cmdweb")), Qt::LeftButton);
        const bool yes = answer == MessageAnswer::Yes;
        QCOMPARE(about.isVisible(), !yes);
        QCOMPARE(start.isVisible(), !yes);
        // No still opens the web address but leaves both windows open, while Cancel opens nothing.
        QCOMPARE(f.platform.openedAddresses.size(), std::size_t(answer == MessageAnswer::Cancel ? 0 : 1));
    }
}

// Check Tables runs the self-test against the tables in use: the shipped ones agree; a
// user's copy of the car limits with one limit changed is named with the figure.
void TestAbout::checkTablesShowsTheSelfTest() {
    ShellFixture f;
    // KALTOR_SOURCE_DIR is joined to the literal at compile time, pointing the self-test at the
    // shipped data tables.
    f.session.programDirectory = KALTOR_SOURCE_DIR "/data/";
    frmabout w(f.context);
    QVERIFY(ShowAndActivate(&w));
    Click(&w, "cmdselftest");
    QCOMPARE(f.platform.messages.size(), std::size_t{1});
    QCOMPARE(f.platform.messages[0].kind, MessageKind::Information);
    QVERIFY2(f.platform.messages[0].text.find("All 6 groups agree") != std::string::npos,
             f.platform.messages[0].text.c_str());

    QDir(f.scratch.path()).mkpath(QStringLiteral("user"));
    // The user data directory is set on the session after the window exists, and the second click
    // still sees the user's copy, so the tables are looked up again on each click.
    f.session.userDataDirectory = f.Path("user") + "/";
    QFile shipped(QStringLiteral(KALTOR_SOURCE_DIR "/data/CARLIMIT.CSV"));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    QFile own(QString::fromStdString(f.Path("user/CARLIMIT.CSV")));
    QVERIFY(own.open(QIODevice::WriteOnly));
    // If the shipped file stops containing this exact text, the replace changes nothing and the
    // expected warning would not come.
    own.write(shipped.readAll().replace("2026,69674", "2026,70000"));
    own.close();
    Click(&w, "cmdselftest");
    // Messages accumulate on the recording platform, so the second result is at index 1.
    QCOMPARE(f.platform.messages.size(), std::size_t{2});
    const std::string& text = f.platform.messages[1].text;
    QCOMPARE(f.platform.messages[1].kind, MessageKind::Warning);
    QVERIFY2(text.find("DISAGREE  Car limit by income year") != std::string::npos, text.c_str());
    QVERIFY2(text.find("the year ending 30 June 2026: published 69674, the tables give 70000") != std::string::npos,
             text.c_str());
    QVERIFY2(text.find("Uses your own car limits") != std::string::npos, text.c_str());
}

KALTOR_TEST_MAIN(TestAbout)
#include "test_frmabout.moc"
