#include "pdf/pdfprintdevice.h"

#include <QPageLayout>
#include <QPageSize>

namespace kaltor {

namespace {

// The resolution of a high-resolution printer, so a PDF lays out as printed pages do.
constexpr int kPdfResolution = 1200;

}  // namespace

PdfPrintDevice::PdfPrintDevice(QIODevice* out, const QString& documentName)
    : writer_(std::make_unique<QPdfWriter>(out)) {
    SetUp(documentName);
}

PdfPrintDevice::PdfPrintDevice(const QString& path, const QString& documentName)
    : writer_(std::make_unique<QPdfWriter>(path)) {
    SetUp(documentName);
}

void PdfPrintDevice::SetUp(const QString& documentName) {
    writer_->setResolution(kPdfResolution);
    writer_->setTitle(documentName);
    writer_->setCreator(documentName);
    writer_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    SetPage(writer_.get(), true);
}

}  // namespace kaltor
