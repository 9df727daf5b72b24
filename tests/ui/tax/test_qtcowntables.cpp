// The quick tax calculator with the user's own tax scales in the user data folder: a
// changed coefficient changes the result, a bad copy is refused with one warning naming
// the file and the line, and a year added as rows is offered and worked out.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "shell/datafiles.h"
#include "tax/frmqtc.h"
#include "tax/quicktax.h"
#include "taxwindowkit.h"
#include "testmain.h"

using namespace kaltor;

namespace {

// The shipped PPTAX.DAT with its lines changed, as the user's copy.
bool WriteOwnPptax(const QString& folder, const std::function<void(QStringList&)>& change) {
    // Reads the whole shipped file as Latin-1 and splits it on CRLF, one entry per row; if the
    // shipped file cannot be opened, the helper returns false and the caller's QVERIFY fails.
    QFile shipped(ShippedData() + "/PPTAX.DAT");
    if (!shipped.open(QIODevice::ReadOnly)) return false;
    QStringList lines = QString::fromLatin1(shipped.readAll()).split(QStringLiteral("\r\n"));
    // When the text ends in CRLF, the split leaves an empty last entry; dropping it keeps indexes
    // and block sizes counting real rows only.
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
    change(lines);
    QFile own(QDir(folder).filePath(QStringLiteral("PPTAX.DAT")));
    if (!own.open(QIODevice::WriteOnly)) return false;
    // Rows are joined with CRLF and closed with one more, written as Latin-1 like the read; the
    // helper succeeds when at least one byte is written.
    return own.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1()) > 0;
}

// The 2026-27 band of scale 2 for 865 to 1,281 dollars a week.
const QString kBand2027 = QStringLiteral("865,0.3227,185.1935");

QString Net(QWidget* window) { return Control<QLabel>(window, "lblnet")->text(); }

}  // namespace

class TestQtcOwnTables : public QObject {
    Q_OBJECT

private slots:
    void aChangedCoefficientChangesTheResult() {
        QTemporaryDir user;
        QVERIFY(WriteOwnPptax(user.path(), [](QStringList& lines) {
            // lastIndexOf takes the last row equal to the band, which lies in the newest year
            // block, the year the window works out when none is chosen; the row must be present.
            lines[static_cast<int>(lines.lastIndexOf(kBand2027))] = QStringLiteral("865,0.3300,185.1935");
        }));
        TaxTestSession s;
        // Pointing the session's user data directory at the temporary folder makes the window read
        // the changed copy of PPTAX.DAT.
        s.session.userDataDirectory = FromQt(user.path()) + "/";
        frmqtc w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Type(&w, "txtincome", "1000");
        // 0.33 x 1000.99 - 185.1935 = 145.13
        QCOMPARE(Net(&w), ToQt(QuickTaxAmount(145)));
        QVERIFY2(s.platform.messages.empty(), s.platform.LastText().c_str());
    }

    void aBadCopyIsRefusedOnceAndTheShippedScalesAreUsed() {
        QTemporaryDir user;
        QVERIFY(WriteOwnPptax(user.path(), [](QStringList& lines) { lines[99] = QStringLiteral("0,0.x,0"); }));
        TaxTestSession s;
        s.session.userDataDirectory = FromQt(user.path()) + "/";
        // Two windows open on the same session: each time the shipped scales give 138, while the
        // warning is counted once at the end.
        for (int opened = 0; opened < 2; ++opened) {
            frmqtc w(s.context);
            QVERIFY(ShowAndActivate(&w));
            Type(&w, "txtincome", "1000");
            QCOMPARE(Net(&w), ToQt(QuickTaxAmount(138)));
        }
        QCOMPARE(s.platform.messages.size(), std::size_t{1});
        const std::string& text = s.platform.messages.front().text;
        QVERIFY2(text.find("Your copy of PPTAX.DAT") != std::string::npos, text.c_str());
        QVERIFY2(text.find("line 100 holds \"0.x\" where a number belongs") != std::string::npos, text.c_str());
        QVERIFY2(text.find("The figures shipped with the program are used instead.") != std::string::npos,
                 text.c_str());
    }

    void aYearAddedAsRowsIsOffered() {
        QTemporaryDir user;
        QVERIFY(WriteOwnPptax(user.path(), [](QStringList& lines) {
            // The last 7 * kTaxScaleRows rows are the final year block of seven scale groups;
            // appended with one band changed, the copy becomes the year 2028.
            QStringList block = lines.mid(lines.size() - 7 * kTaxScaleRows);
            block[static_cast<int>(block.indexOf(kBand2027))] = QStringLiteral("865,0.3300,185.1935");
            lines += block;
        }));
        TaxTestSession s;
        s.session.userDataDirectory = FromQt(user.path()) + "/";
        frmqtc w(s.context);
        QVERIFY(ShowAndActivate(&w));
        auto* years = Control<QListWidget>(&w, "lsttaxy");
        QCOMPARE(years->item(years->count() - 1)->text(), QStringLiteral("2028"));
        // The added year is both the last entry and the one selected at start, so the income is
        // worked with the changed band and gives 145, as in the first test.
        QCOMPARE(years->currentItem()->text(), QStringLiteral("2028"));
        Type(&w, "txtincome", "1000");
        QCOMPARE(Net(&w), ToQt(QuickTaxAmount(145)));
        // Selecting the row before it goes back to the last shipped year, whose unchanged band
        // gives 138.
        years->setCurrentRow(years->count() - 2);
        Settle();
        QCOMPARE(Net(&w), ToQt(QuickTaxAmount(138)));
    }
};

KALTOR_TEST_MAIN(TestQtcOwnTables)
#include "test_qtcowntables.moc"
