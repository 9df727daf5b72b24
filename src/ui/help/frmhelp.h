#pragma once
#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;
class QUrl;

namespace kaltor {

// KALTOR's own help window: the pages of the help folder in a browser with the
// contents beside it, Back and Forward, and a search through every page.
// It stays open beside the window that asked for it (and closes with it), so the
// user can read while working in that window.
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

private:
    void BuildContents();
    void PageShown(const QUrl& source);
    void Search();
    void FoundChosen(QListWidgetItem* item);
    QString PlainTextOf(const QString& page);

    QString folder_;
    QHash<QString, QString> plainTexts_;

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
