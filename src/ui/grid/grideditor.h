#pragma once
#include <QLineEdit>

namespace kaltor {

// The box a grid cell is typed in. It opens with its whole text selected. A select-all
// that arrives late (the window's focus handling defers one) after the user has started
// typing must not swallow what was typed: the editor undoes it. It is framed in the
// highlight colour, so the current cell shows even while it is empty.
class GridEditor : public QLineEdit {
    Q_OBJECT
public:
    explicit GridEditor(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool typedSinceFocus_ = false;
};

}  // namespace kaltor
