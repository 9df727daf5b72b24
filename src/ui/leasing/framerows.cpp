#include "framerows.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>

namespace kaltor {

namespace {

constexpr int kInnerMargin = 6;
constexpr int kRowSpacing = 4;

QGridLayout* RowGrid(QWidget* owner, int rows) {
    auto* grid = new QGridLayout(owner);
    grid->setContentsMargins(kInnerMargin, kInnerMargin, kInnerMargin, kInnerMargin);
    // Rows are spaced by their own height: a grid drops the spacing of an empty row, and
    // a frame with no control in some row would fall out of line.
    grid->setVerticalSpacing(0);
    // Spare height goes below the last row, never between rows.
    grid->setRowStretch(rows, 1);
    return grid;
}

}  // namespace

FrameRows::FrameRows(QWidget* parent, const std::vector<Frame>& frames, const std::vector<Row>& rows)
    : QWidget(parent), rowCount_(static_cast<int>(rows.size())) {
    // As high as the rows need: a taller window gives the room to its other parts.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);

    auto* captionColumn = new QWidget(this);
    captionGrid_ = RowGrid(captionColumn, rowCount_);
    for (int r = 0; r < rowCount_; ++r) {
        const Row& row = rows[static_cast<std::size_t>(r)];
        auto* caption = new QLabel(row.caption, captionColumn);
        caption->setObjectName(QString::fromLatin1(row.name));
        caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        captionGrid_->addWidget(caption, r, 0);
        captions_.push_back(caption);
    }
    line->addWidget(captionColumn);

    for (const Frame& f : frames) {
        auto* frame = new QGroupBox(f.title, this);
        frame->setObjectName(QString::fromLatin1(f.name));
        grids_.push_back(RowGrid(frame, rowCount_));
        frames_.push_back(frame);
        line->addWidget(frame, 1);
    }
}

void FrameRows::Put(int column, int row, QWidget* control) {
    grids_[static_cast<std::size_t>(column)]->addWidget(control, row, 0, Qt::AlignVCenter);
}

void FrameRows::Align() {
    if (frames_.empty()) return;
    QGroupBox* first = frames_.front();
    const QMargins frame = first->contentsMargins();
    captionGrid_->setContentsMargins(0, frame.top() + kInnerMargin, kInnerMargin, frame.bottom() + kInnerMargin);
    for (int r = 0; r < rowCount_; ++r) {
        int height = captions_[static_cast<std::size_t>(r)]->sizeHint().height();
        for (QGridLayout* grid : grids_) {
            if (QLayoutItem* item = grid->itemAtPosition(r, 0)) height = std::max(height, item->sizeHint().height());
        }
        captionGrid_->setRowMinimumHeight(r, height + kRowSpacing);
        for (QGridLayout* grid : grids_) grid->setRowMinimumHeight(r, height + kRowSpacing);
    }
}

void FrameRows::showEvent(QShowEvent* event) {
    Align();
    QWidget::showEvent(event);
}

void FrameRows::changeEvent(QEvent* event) {
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) Align();
    QWidget::changeEvent(event);
}

}  // namespace kaltor
