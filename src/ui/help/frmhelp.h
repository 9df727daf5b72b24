#pragma once
#include <QDialog>
#include <QHash>
#include <QRect>
#include <QString>
#include <QStringList>

class QHideEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSplitter;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;
class QUrl;

namespace kaltor {

// KALTOR's own help window: the pages of the help folder in a browser with the
// contents beside it, Back and Forward, and a search through every page.
// There is one in the program. It stands beside the window that last asked for it
// (and closes with it), so the user can read while working in that window; a window
// opened later finds it where the user last put it, unless it would cover that window.
class frmhelp : public QDialog {
    Q_OBJECT
public:
    frmhelp(const QString& helpFolder, QWidget* parent = nullptr);

    // The help window of `owner` (a new one when it has none) showing `page`, raised.
    static frmhelp* ShowPage(const QString& helpFolder, const QString& page, QWidget* owner);

    void Open(const QString& page);
    // File name of the page shown.
    QString CurrentPage() const;
    // The pages holding every word of `text` (case ignored), in contents order.
    QStringList PagesHolding(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The frame's position and the window's size.
    QRect Frame() const;
    // Where the user put it (`wanted`), or beside `owner`.
    void Place(QWidget* owner, const QRect& wanted);
    void BuildContents();
    // The caption for a page: "KALTOR Help - " and the page's title.
    static QString CaptionFor(const QString& page, const QString& documentTitle);
    void PageShown(const QUrl& source);
    void Search();
    void FoundChosen(QListWidgetItem* item);
    QString PlainTextOf(const QString& page);

    // Where the last help window was when it closed or was hidden.
    static inline QRect lastPlace_;

    QString folder_;
    bool placed_ = false;
    QHash<QString, QString> plainTexts_;

    QSplitter* splitter_ = nullptr;
    QTreeWidget* lstcontents = nullptr;
    QTextBrowser* brwhelp = nullptr;
    QPushButton* cmdback = nullptr;
    QPushButton* cmdforward = nullptr;
    QPushButton* cmdcontents = nullptr;
    QLineEdit* txtsearch = nullptr;
    QPushButton* cmdsearch = nullptr;
    QLabel* lblfound = nullptr;
    QListWidget* lstfound = nullptr;
};

}  // namespace kaltor
