#pragma once
#include <QIODevice>
#include <QPdfWriter>
#include <QString>
#include <memory>

#include "pdf/painterprintdevice.h"

namespace kaltor {

// A PDF file on A4 paper with no unprintable margins, written with QPdfWriter into
// any device (a file, or an output that keeps the earlier file until the end).
class PdfPrintDevice : public PainterPrintDevice {
public:
    PdfPrintDevice(QIODevice* out, const QString& documentName);
    explicit PdfPrintDevice(const QString& path, const QString& documentName);
    ~PdfPrintDevice() override { StopPainting(); }

    QPdfWriter& Writer() { return *writer_; }

private:
    void SetUp(const QString& documentName);
    std::unique_ptr<QPdfWriter> writer_;
};

}  // namespace kaltor
