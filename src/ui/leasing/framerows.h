#pragma once
// Row captions at the left of a few side-by-side frames, each row as high in every
// frame as its tallest control, so that a caption lines up with the boxes it names.
#include <QWidget>
#include <vector>

class QGridLayout;
class QGroupBox;
class QLabel;

namespace kaltor {

class FrameRows : public QWidget {
    Q_OBJECT
public:
    struct Row {
        const char* name;   // object name of the caption
        QString caption;
    };
    struct Frame {
        const char* name;   // object name of the frame
        QString title;
    };
    FrameRows(QWidget* parent, const std::vector<Frame>& frames, const std::vector<Row>& rows);

    QGroupBox* FrameAt(int column) const { return frames_[static_cast<std::size_t>(column)]; }
    QLabel* Caption(int row) const { return captions_[static_cast<std::size_t>(row)]; }
    // Places a control, made with FrameAt(column) as its parent, in a row of that frame.
    void Put(int column, int row, QWidget* control);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The captions start as far down as the frames' contents, and each row is as high
    // in every column as its tallest control.
    void Align();

    std::vector<QGroupBox*> frames_;
    std::vector<QGridLayout*> grids_;
    std::vector<QLabel*> captions_;
    QGridLayout* captionGrid_ = nullptr;
    int rowCount_ = 0;
};

}  // namespace kaltor
