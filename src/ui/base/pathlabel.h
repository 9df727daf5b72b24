#pragma once
#include <QLabel>

namespace kaltor {

// Shows a folder or file path. Its text is always the whole path (and its tooltip
// too); a path wider than the room the window gives is drawn shortened in the middle,
// so that a long folder never pushes the window past the screen. Only the drawing is
// shortened: the path itself is never cut.
class PathLabel : public QLabel {
    Q_OBJECT
public:
    explicit PathLabel(QWidget* parent = nullptr);

    void SetPath(const QString& path);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kaltor
