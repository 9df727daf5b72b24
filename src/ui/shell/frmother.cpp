/*
 * Shows the lines of "product.txt" from the program directory in a list, one entry per line, with
 * an Exit button that accepts the dialog. The list's minimum width is then fitted to its longest
 * line.
 */
#include "frmother.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "supplierdetails.h"

namespace kaltor {

namespace {
// This is a floor in pixels, so a short or empty list still opens at a usable width.
constexpr int kNarrowestList = 520;
}  // namespace

frmother::frmother(AppContext& context, QWidget* parent) : KaltorDialog(context, parent) {
    setObjectName(QStringLiteral("frmother"));
    setWindowTitle(QStringLiteral("Other Products Available from Quorel"));

    auto* frame = new QGroupBox(QStringLiteral("Software Products"), this);
    auto* list = new QListWidget(frame);
    list->setObjectName(QStringLiteral("lstProducts"));
    list->setMinimumHeight(220);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(list);

    auto* exit = new QPushButton(QStringLiteral("&Exit"), this);
    exit->setObjectName(QStringLiteral("cmdExit"));
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame, 1);
    layout->addWidget(exit, 0, Qt::AlignHCenter);

    for (const std::string& line : ReadTextLines(Session().programDirectory + "product.txt"))
        list->addItem(ToQt(line));
    if (list->count() > 0) list->setCurrentRow(0);
    FitListToLines(list);
}

void frmother::FitListToLines(QListWidget* list) {
    // Wide enough for the longest line, so no product is cut at the right; a line
    // wider than the screen allows is reached with the list's horizontal bar.
    const int frame = 2 * list->frameWidth();
    const int bar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    int wanted = std::max(kNarrowestList, list->sizeHintForColumn(0) + frame + bar);
    // Example: a longest line of 600 pixels, a frame of 2 and a scroll bar of 16 ask for 618,
    // which is above the 520 floor. A screen 1280 pixels wide caps the width at 1152. Without a
    // screen there is no cap.
    if (const QScreen* shown = screen()) wanted = std::min(wanted, shown->availableGeometry().width() * 9 / 10);
    list->setMinimumWidth(wanted);
}

}  // namespace kaltor
