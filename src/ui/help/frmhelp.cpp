/*
 * Shows the HTML pages of one help folder in a browser, with a contents tree built from
 * HelpTopics, a search over every page, and Back, Forward and Contents buttons. ShowPage keeps a
 * single window in a static guarded pointer, moves it to the window that asks and places it with
 * BesideWindow. Every page change goes through Open, then the browser's sourceChanged, then
 * PageShown, which selects the page in the tree and sets the caption. hideEvent stores the frame
 * in lastPlace_ for the next new window. Search reads each page's plain text only once and caches
 * it in plainTexts_.
 */
#include "frmhelp.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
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

// Role holding a page's file name, on the contents tree items and on the found-list items alike;
// section items carry none.
constexpr int kPageRole = Qt::UserRole;
// The size the window has when there is room for it.
constexpr QSize kFullSize(920, 640);

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Enter in the search box searches; no button takes it.
    button->setAutoDefault(false);
    return button;
}

// Splits on runs of whitespace and drops the empty parts: "  loan   rate " gives two words, and
// text of only spaces gives none, which Search and PagesHolding take as nothing to look for.
QStringList WordsOf(const QString& text) {
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// The window frame's widths around `window` (none before the window manager has framed it).
QMargins MarginsOf(const QWidget* window) {
    // geometry() is the client area and frameGeometry() includes the frame, so each margin is the
    // gap between them: an inner left of 105 and an outer left of 100 give a left margin of 5.
    const QRect inner = window->geometry();
    const QRect outer = window->frameGeometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// Where a window of `size` (without its frame) goes beside `window` (its frame) on the
// screen `area`: to the right of it, else to the left, else narrower (down to `smallest`)
// on the side with more room, else below or above it. The point is that of the frame,
// as QWidget::move takes it.
QRect BesideWindow(const QRect& window, QSize size, const QMargins& frame, const QRect& area, QSize smallest) {
    const int frameWidth = frame.left() + frame.right();
    const int frameHeight = frame.top() + frame.bottom();
    // The window and its frame are cut down to fit the screen: an area 800 wide with frames 10
    // wide gives at most 790.
    const int width = std::min(size.width(), area.width() - frameWidth);
    const int height = std::min(size.height(), area.height() - frameHeight);
    const int narrowest = std::min(smallest.width(), width);
    const int lowest = std::min(smallest.height(), height);
    // With no owner frame the window is centred on the area.
    if (!window.isValid())
        return {area.center() - QPoint((width + frameWidth) / 2, (height + frameHeight) / 2), QSize(width, height)};
    // Room is measured outside the owner's frame and already allows for this window's frame: with
    // the area's right edge at 1919, the owner's at 999 and frames 10 wide, roomRight is 910, and
    // a window placed at x 1000 fits when it is at most 910 wide.
    const int roomRight = area.right() - window.right() - frameWidth;
    const int roomLeft = window.left() - area.left() - frameWidth;
    const int roomBelow = area.bottom() - window.bottom() - frameHeight;
    const int roomAbove = window.top() - area.top() - frameHeight;
    const auto sideBySide = [&](int w, bool right) {
        const int x = right ? window.right() + 1 : window.left() - w - frameWidth;
        // The top follows the owner's top but is clamped so the whole frame stays on the screen
        // vertically.
        const int y = std::clamp(window.top(), area.top(), area.bottom() + 1 - height - frameHeight);
        return QRect(QPoint(x, y), QSize(w, height));
    };
    const auto overUnder = [&](int h, bool below) {
        const int x = std::clamp(window.left(), area.left(), area.right() + 1 - width - frameWidth);
        const int y = below ? window.bottom() + 1 : window.top() - h - frameHeight;
        return QRect(QPoint(x, y), QSize(width, h));
    };
    // Beside it at full size, else narrower, else below or above it lower, never under it
    // while there is room; else on the side with more room, on the screen, covering
    // part of the window.
    if (width <= roomRight) return sideBySide(width, true);
    if (width <= roomLeft) return sideBySide(width, false);
    // Example: full width 920 with roomRight 910 and roomLeft 300 fits neither side, but a
    // smallest width of 400 fits in 910, so the window goes to the right, 910 wide.
    if (narrowest <= std::max(roomRight, roomLeft))
        return sideBySide(std::max(roomRight, roomLeft), roomRight >= roomLeft);
    if (lowest <= std::max(roomBelow, roomAbove)) {
        const bool below = roomBelow >= roomAbove;
        return overUnder(std::min(height, below ? roomBelow : roomAbove), below);
    }
    // No side or end has room even for the smallest size: the narrowest window goes on the side
    // with more room and is pushed back onto the screen, so it covers part of the owner.
    const bool right = roomRight >= roomLeft;
    QRect place = sideBySide(narrowest, right);
    place.moveLeft(std::clamp(place.left(), area.left(), area.right() + 1 - narrowest - frameWidth));
    return place;
}

}  // namespace

// Qt::Window makes this a top-level window even with a parent. folder_ is made absolute so that
// ShowPage can compare folders and Open and PlainTextOf can build file paths.
frmhelp::frmhelp(const QString& helpFolder, QWidget* parent)
    : QDialog(parent, Qt::Window), folder_(QDir(helpFolder).absolutePath()) {
    setObjectName(QStringLiteral("frmhelp"));
    setWindowTitle(QStringLiteral("KALTOR Help"));
    // Closing deletes the window, which also clears the guarded pointer in ShowPage so that the
    // next request builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    lstcontents = new QTreeWidget(this);
    lstcontents->setObjectName(QStringLiteral("lstcontents"));
    lstcontents->setHeaderLabel(QStringLiteral("Contents"));
    lstcontents->header()->setStretchLastSection(true);
    // Built before the handler below is connected, so filling the tree opens no page.
    BuildContents();
    connect(lstcontents, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        const QString page = item ? item->data(0, kPageRole).toString() : QString();
        // Section items carry no page, so selecting one does nothing; the check against the shown
        // page stops a selection made for the page already shown from loading it again.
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
    // Relative links in a page resolve against the help folder; links to other sites are handed to
    // the system's browser.
    brwhelp->setSearchPaths({folder_});
    brwhelp->setOpenExternalLinks(true);
    connect(brwhelp, &QTextBrowser::sourceChanged, this, &frmhelp::PageShown);

    cmdback = Button(this, "cmdback", QStringLiteral("&Back"));
    cmdforward = Button(this, "cmdforward", QStringLiteral("F&orward"));
    cmdcontents = Button(this, "cmdcontents", QStringLiteral("&Contents"));
    // They start disabled until the browser reports a history through the two connections below.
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

    splitter_ = new QSplitter(this);
    splitter_->addWidget(left);
    splitter_->addWidget(right);
    // Extra width goes to the page, not the contents. Place overrides these first sizes the first
    // time it positions the window.
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({260, 640});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter_);
    // Place uses this size when it has no earlier position to restore.
    resize(kFullSize);
}

frmhelp* frmhelp::ShowPage(const QString& helpFolder, const QString& page, QWidget* owner) {
    // One help window for the whole program: a second F1 shows its page in the same window.
    static QPointer<frmhelp> open;
    frmhelp* help = open.data();
    if (help && help->folder_ != QDir(helpFolder).absolutePath()) {
        // A window for another help folder is closed, and so deleted, and a new one is made.
        help->close();
        help = nullptr;
    }
    if (!help) {
        help = new frmhelp(helpFolder, owner);
        open = help;
        // lastPlace_ stays invalid until some help window has been hidden; with an invalid place
        // the window goes beside the owner.
        help->Place(owner, lastPlace_);
    } else if (help->parentWidget() != owner) {
        // It goes with the window that asks now: beside a window behind a modal one it
        // could not be used.
        const QRect place = help->Frame();
        // The window flags are passed again so the window stays top-level. Changing the parent
        // hides a widget, which the show() below undoes; as a child of the owner it is also
        // deleted with the owner.
        help->setParent(owner, help->windowFlags());
        help->Place(owner, place);
    }
    help->Open(page);
    help->show();
    help->raise();
    help->activateWindow();
    return help;
}

// pos() is the frame's corner but size() excludes the frame, which is the pair that move() and
// resize() take back in Place.
QRect frmhelp::Frame() const { return QRect(pos(), size()); }

void frmhelp::Place(QWidget* owner, const QRect& wanted) {
    // Without a wanted place only the current size is used, and that size matters only when there
    // is no screen area to place it on.
    QRect place = wanted.isValid() ? wanted : QRect(QPoint(), size());
    QScreen* screen = owner ? owner->screen() : this->screen();
    // The owner may not be on any screen yet; the primary screen is used then.
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const QRect ownerFrame = owner ? owner->window()->frameGeometry() : QRect();
    const QMargins frame = owner ? MarginsOf(owner->window()) : QMargins();
    // Where the user last put it, unless that covers the window it explains or is off the screen.
    const QRect outline(place.topLeft(), place.size().grownBy(frame));
    const bool keep = wanted.isValid() && area.contains(outline) &&
                      !(ownerFrame.isValid() && ownerFrame.intersects(outline));
    // With no screen the area is invalid and the place is used unchanged.
    if (!keep && area.isValid()) place = BesideWindow(ownerFrame, kFullSize, frame, area, minimumSizeHint());
    resize(place.size());
    move(place.topLeft());
    // The splitter is set only at the first placement, so a window that is later moved keeps the
    // division the user chose.
    if (placed_) return;
    placed_ = true;
    // A narrow window gives the page the room, not the contents.
    const int contents = std::min(260, place.width() / 3);
    splitter_->setSizes({contents, place.width() - contents});
}

void frmhelp::hideEvent(QHideEvent* event) {
    // Closing hides the window first, so this also records where a closed window was.
    lastPlace_ = Frame();
    QDialog::hideEvent(event);
}

// The page is a file name relative to the help folder. setSource emits sourceChanged, which brings
// PageShown.
void frmhelp::Open(const QString& page) { brwhelp->setSource(QUrl::fromLocalFile(QDir(folder_).filePath(page))); }

// Only the file name, the same form as HelpTopic::page, so the two can be compared directly.
QString frmhelp::CurrentPage() const { return brwhelp->source().fileName(); }

// The contents page is a top-level item; every other topic goes under a section item, and a new
// section item starts whenever a topic's section differs from the one before it, so topics of one
// section must be adjacent in HelpTopics to share an item. Section items are enabled but not
// selectable and hold no page.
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
                // Without blocking, setting the current item would emit currentItemChanged and
                // open the page a second time.
                const QSignalBlocker quiet(lstcontents);
                lstcontents->setCurrentItem(*it);
            }
            break;
        }
    }
    setWindowTitle(CaptionFor(page, brwhelp->documentTitle()));
}

// A listed page takes its topic's title. Any other page uses its document title: "Rates - KALTOR
// Help" becomes "Rates" and the caption "KALTOR Help - Rates", while a title that is only "KALTOR
// Help", or no title, gives "KALTOR Help" alone.
QString frmhelp::CaptionFor(const QString& page, const QString& documentTitle) {
    const QString help = QStringLiteral("KALTOR Help");
    QString title;
    if (const HelpTopic* topic = HelpTopicOfPage(page.toStdString())) {
        title = QString::fromLatin1(topic->title);
    } else {
        // A page's own title names the help set too ("... - KALTOR Help"): said once is enough.
        title = documentTitle;
        title.remove(QStringLiteral(" - ") + help);
        title = title.trimmed();
        if (title == help) title.clear();
    }
    return title.isEmpty() ? help : help + QStringLiteral(" - ") + title;
}

// The HTML goes through a QTextDocument so that searches match the visible text and not tags. An
// unreadable file caches empty text and is not read again.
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

// Each word must appear somewhere in the page's text, case ignored, as part of any word: "rate"
// also matches "separate". The first search reads every page from disk; later ones use the cache.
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
    // An empty list or one of only spaces shows the prompt and leaves the list empty.
    if (WordsOf(txtsearch->text()).isEmpty()) {
        lblfound->setText(QStringLiteral("Type the words to look for, then press Enter."));
        return;
    }
    const QStringList pages = PagesHolding(txtsearch->text());
    for (const QString& page : pages) {
        const HelpTopic* topic = HelpTopicOfPage(page.toStdString());
        // Items are titled from the topic table; the page name rides along in kPageRole for
        // FoundChosen.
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

// Connected to both click and activation, so Enter and double-click also open the page.
void frmhelp::FoundChosen(QListWidgetItem* item) {
    if (!item) return;
    Open(item->data(kPageRole).toString());
    // The first place of the first word is shown selected.
    const QStringList words = WordsOf(txtsearch->text());
    if (!words.isEmpty()) {
        // find() searches forward from the cursor, so it is moved to the start first; with no
        // flags the match ignores case, like the search itself.
        brwhelp->moveCursor(QTextCursor::Start);
        brwhelp->find(words.first());
    }
}

void frmhelp::keyPressEvent(QKeyEvent* event) {
    // Only plain F1 opens the help window's own page; F1 with modifiers and every other key go to
    // QDialog. F1 is accepted even when no topic names "frmhelp", so it never goes further.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        if (const HelpTopic* own = HelpTopicOfWindow("frmhelp")) Open(QString::fromLatin1(own->page));
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace kaltor
