// Draws KALTOR's desktop icon: a calculator whose display shows a rising line. The shapes
// are listed once and written both as the scalable SVG and as PNG files of the sizes the
// freedesktop icon theme asks for, so that every size shows the same picture.
//
//   kaltoricon OUTDIR   writes OUTDIR/scalable/apps/kaltor.svg and
//                       OUTDIR/<n>x<n>/apps/kaltor.png for n = 16 32 48 64 128 256
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>
#include <QTextStream>
#include <cstdio>
#include <iterator>
#include <vector>

namespace {

// All coordinates are on a square of 256 units.
constexpr double kSide = 256;

struct Box {
    double x, y, w, h, radius;
    const char* fill;
};

const Box kBoxes[] = {
    {20, 12, 216, 232, 36, "#1d4f7c"},  // the body
    {44, 40, 168, 68, 10, "#eaf6ec"},   // the display
    // the keys: three rows of four, the last column's two lower keys joined into one
    {44, 124, 36, 28, 6, "#cfe0f1"},
    {88, 124, 36, 28, 6, "#cfe0f1"},
    {132, 124, 36, 28, 6, "#cfe0f1"},
    {176, 124, 36, 28, 6, "#cfe0f1"},
    {44, 160, 36, 28, 6, "#cfe0f1"},
    {88, 160, 36, 28, 6, "#cfe0f1"},
    {132, 160, 36, 28, 6, "#cfe0f1"},
    {44, 196, 36, 28, 6, "#cfe0f1"},
    {88, 196, 36, 28, 6, "#cfe0f1"},
    {132, 196, 36, 28, 6, "#cfe0f1"},
    {176, 160, 36, 64, 6, "#f0a030"},
};

// The line on the display, drawn with round ends and joins.
const QPointF kLine[] = {{60, 92}, {92, 76}, {120, 84}, {152, 62}, {196, 52}};
constexpr double kLineWidth = 8;
constexpr const char* kLineColour = "#1f8a3b";

QString Number(double value) { return QString::number(value, 'g', 6); }

bool WriteSvg(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QTextStream out(&file);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n"
        << "  <title>KALTOR</title>\n";
    for (const Box& box : kBoxes) {
        out << "  <rect x=\"" << Number(box.x) << "\" y=\"" << Number(box.y) << "\" width=\"" << Number(box.w)
            << "\" height=\"" << Number(box.h) << "\" rx=\"" << Number(box.radius) << "\" fill=\"" << box.fill
            << "\"/>\n";
    }
    out << "  <polyline points=\"";
    bool first = true;
    for (const QPointF& point : kLine) {
        out << (first ? "" : " ") << Number(point.x()) << ',' << Number(point.y());
        first = false;
    }
    out << "\" fill=\"none\" stroke=\"" << kLineColour << "\" stroke-width=\"" << Number(kLineWidth)
        << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n"
        << "</svg>\n";
    out.flush();
    return out.status() == QTextStream::Ok && file.flush();
}

bool WritePng(const QString& path, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(size / kSide, size / kSide);
        painter.setPen(Qt::NoPen);
        for (const Box& box : kBoxes) {
            painter.setBrush(QColor(QString::fromLatin1(box.fill)));
            painter.drawRoundedRect(QRectF(box.x, box.y, box.w, box.h), box.radius, box.radius);
        }
        QPen pen(QColor(QString::fromLatin1(kLineColour)), kLineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(kLine, static_cast<int>(std::size(kLine)));
    }
    return image.save(path, "PNG");
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kaltoricon OUTDIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    bool ok = out.mkpath(QStringLiteral("scalable/apps")) &&
              WriteSvg(out.filePath(QStringLiteral("scalable/apps/kaltor.svg")));
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        ok = ok && out.mkpath(folder) && WritePng(out.filePath(folder + QStringLiteral("/kaltor.png")), size);
    }
    if (!ok) {
        std::fprintf(stderr, "kaltoricon: cannot write the icons into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
