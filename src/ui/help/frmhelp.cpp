#include "frmhelp.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "helptopics.h"

namespace kaltor {

namespace {

constexpr int kPageRole = Qt::UserRole;

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Enter in the search box searches; no button takes it.
    button->setAutoDefault(false);
    return button;
}

QStringList WordsOf(const QString& text) {
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

}  // namespace

frmhelp::frmhelp(const QString& helpFolder, QWidget* parent)
    : QDialog(parent, Qt::Window), folder_(QDir(helpFolder).absolutePath()) {
    setObjectName(QStringLiteral("frmhelp"));
    setWindowTitle(QStringLiteral("KALTOR Help"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    lstcontents = new QTreeWidget(this);
    lstcontents->setObjectName(QStringLiteral("lstcontents"));
    lstcontents->setHeaderLabel(QStringLiteral("Contents"));
    lstcontents->header()->setStretchLastSection(true);
    BuildContents();
    connect(lstcontents, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        const QString page = item ? item->data(0, kPageRole).toString() : QString();
        if (!page.isEmpty() && page != CurrentPage()) Open(page);
    });

    auto* searchLabel = new QLabel(QStringLiteral("&Search for:"), this);
    txtsearch = new QLineEdit(this);
    txtsearch->setObjectName(QStringLiteral("txtsearch"));
    searchLabel->setBuddy(txtsearch);
    cmdsearch = Button(this, "cmdsearch", QStringLiteral("&Find"));
    lblfound = new QLabel(this);
    lblfound->setObjectName(QStringLiteral("lblfound"));
    lblfound->setWordWrap(true);
    lstfound = new QListWidget(this);
    lstfound->setObjectName(QStringLiteral("lstfound"));
    connect(txtsearch, &QLineEdit::returnPressed, this, &frmhelp::Search);
    connect(cmdsearch, &QPushButton::clicked, this, &frmhelp::Search);
    connect(lstfound, &QListWidget::itemClicked, this, &frmhelp::FoundChosen);
    connect(lstfound, &QListWidget::itemActivated, this, &frmhelp::FoundChosen);

    brwhelp = new QTextBrowser(this);
    brwhelp->setObjectName(QStringLiteral("brwhelp"));
    brwhelp->setSearchPaths({folder_});
    brwhelp->setOpenExternalLinks(true);
    connect(brwhelp, &QTextBrowser::sourceChanged, this, &frmhelp::PageShown);

    cmdback = Button(this, "cmdback", QStringLiteral("&Back"));
    cmdforward = Button(this, "cmdforward", QStringLiteral("F&orward"));
    cmdcontents = Button(this, "cmdcontents", QStringLiteral("&Contents"));
    cmdback->setEnabled(false);
    cmdforward->setEnabled(false);
    connect(cmdback, &QPushButton::clicked, brwhelp, &QTextBrowser::backward);
    connect(cmdforward, &QPushButton::clicked, brwhelp, &QTextBrowser::forward);
    connect(cmdcontents, &QPushButton::clicked, this, [this] { Open(QString::fromLatin1(HelpContents().page)); });
    connect(brwhelp, &QTextBrowser::backwardAvailable, cmdback, &QPushButton::setEnabled);
    connect(brwhelp, &QTextBrowser::forwardAvailable, cmdforward, &QPushButton::setEnabled);

    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(lstcontents, 3);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(txtsearch, 1);
    searchRow->addWidget(cmdsearch);
    leftLayout->addLayout(searchRow);
    leftLayout->addWidget(lblfound);
    leftLayout->addWidget(lstfound, 1);

    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* navigation = new QHBoxLayout;
    navigation->addWidget(cmdback);
    navigation->addWidget(cmdforward);
    navigation->addWidget(cmdcontents);
    navigation->addStretch();
    rightLayout->addLayout(navigation);
    rightLayout->addWidget(brwhelp, 1);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 640});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter);
    resize(920, 640);
}

frmhelp* frmhelp::ShowPage(const QString& helpFolder, const QString& page, QWidget* owner) {
    // A window without an owner (none is open) shares one help window.
    static QPointer<frmhelp> unowned;
    frmhelp* help = owner ? owner->findChild<frmhelp*>(QString(), Qt::FindDirectChildrenOnly) : unowned.data();
    if (help && help->folder_ != QDir(helpFolder).absolutePath()) {
        help->close();
        help = nullptr;
    }
    if (!help) {
        help = new frmhelp(helpFolder, owner);
        if (!owner) unowned = help;
    }
    help->Open(page);
    help->show();
    help->raise();
    help->activateWindow();
    return help;
}

void frmhelp::Open(const QString& page) { brwhelp->setSource(QUrl::fromLocalFile(QDir(folder_).filePath(page))); }

QString frmhelp::CurrentPage() const { return brwhelp->source().fileName(); }

void frmhelp::BuildContents() {
    QTreeWidgetItem* section = nullptr;
    QString sectionTitle;
    for (const HelpTopic& topic : HelpTopics()) {
        QTreeWidgetItem* item = nullptr;
        if (&topic == &HelpContents()) {
            item = new QTreeWidgetItem(lstcontents);
        } else {
            if (!section || sectionTitle != QLatin1String(topic.section)) {
                sectionTitle = QString::fromLatin1(topic.section);
                section = new QTreeWidgetItem(lstcontents, {sectionTitle});
                section->setFlags(Qt::ItemIsEnabled);
                section->setExpanded(true);
            }
            item = new QTreeWidgetItem(section);
        }
        item->setText(0, QString::fromLatin1(topic.title));
        item->setData(0, kPageRole, QString::fromLatin1(topic.page));
    }
    lstcontents->expandAll();
}

void frmhelp::PageShown(const QUrl& source) {
    // The browser tells the new page before source() and its history have it.
    const QString page = source.fileName();
    // The contents follow the page, also after a link or Back.
    for (QTreeWidgetItemIterator it(lstcontents); *it; ++it) {
        if ((*it)->data(0, kPageRole).toString() == page) {
            if (lstcontents->currentItem() != *it) {
                const QSignalBlocker quiet(lstcontents);
                lstcontents->setCurrentItem(*it);
            }
            break;
        }
    }
    const QString title = brwhelp->documentTitle();
    setWindowTitle(title.isEmpty() ? QStringLiteral("KALTOR Help") : QStringLiteral("KALTOR Help - ") + title);
}

QString frmhelp::PlainTextOf(const QString& page) {
    auto it = plainTexts_.find(page);
    if (it != plainTexts_.end()) return it.value();
    QString text;
    QFile file(QDir(folder_).filePath(page));
    if (file.open(QIODevice::ReadOnly)) {
        QTextDocument document;
        document.setHtml(QString::fromUtf8(file.readAll()));
        text = document.toPlainText();
    }
    plainTexts_.insert(page, text);
    return text;
}

QStringList frmhelp::PagesHolding(const QString& text) {
    const QStringList words = WordsOf(text);
    QStringList pages;
    if (words.isEmpty()) return pages;
    for (const HelpTopic& topic : HelpTopics()) {
        const QString page = QString::fromLatin1(topic.page);
        const QString plain = PlainTextOf(page);
        const bool all = std::all_of(words.begin(), words.end(),
                                     [&](const QString& w) { return plain.contains(w, Qt::CaseInsensitive); });
        if (all) pages << page;
    }
    return pages;
}

void frmhelp::Search() {
    lstfound->clear();
    if (WordsOf(txtsearch->text()).isEmpty()) {
        lblfound->setText(QStringLiteral("Type the words to look for, then press Enter."));
        return;
    }
    const QStringList pages = PagesHolding(txtsearch->text());
    for (const QString& page : pages) {
        const HelpTopic* topic = HelpTopicOfPage(page.toStdString());
        auto* item = new QListWidgetItem(QString::fromLatin1(topic ? topic->title : ""), lstfound);
        item->setData(kPageRole, page);
    }
    if (pages.isEmpty())
        lblfound->setText(QStringLiteral("No page holds all of these words."));
    else if (pages.size() == 1)
        lblfound->setText(QStringLiteral("1 page found:"));
    else
        lblfound->setText(QStringLiteral("%1 pages found:").arg(pages.size()));
}

void frmhelp::FoundChosen(QListWidgetItem* item) {
    if (!item) return;
    Open(item->data(kPageRole).toString());
    // The first place of the first word is shown selected.
    const QStringList words = WordsOf(txtsearch->text());
    if (!words.isEmpty()) {
        brwhelp->moveCursor(QTextCursor::Start);
        brwhelp->find(words.first());
    }
}

void frmhelp::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        if (const HelpTopic* own = HelpTopicOfWindow("frmhelp")) Open(QString::fromLatin1(own->page));
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace kaltor
