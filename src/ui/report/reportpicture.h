#pragma once
#include <QFont>
#include <QFrame>
#include <QStringList>

namespace kaltor {

// The viewer's page: draws the rows it is given in one fixed-pitch font. It never
// reads the report itself, so painting cannot re-enter the spool.
class ReportPicture : public QFrame {
    Q_OBJECT
public:
    explicit ReportPicture(QWidget* parent = nullptr);

    void SetPageFont(const QFont& font);
    const QFont& PageFont() const { return font_; }
    double CharWidth() const { return charWidth_; }
    int LineHeight() const { return lineHeight_; }
    // Whole rows and characters that fit inside the border.
    int RowsVisible() const;
    int CharsVisible() const;

    void SetRows(QStringList rows);
    const QStringList& Rows() const { return rows_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont font_;
    double charWidth_ = 8;
    int lineHeight_ = 16;
    int ascent_ = 12;
    QStringList rows_;
};

}  // namespace kaltor
