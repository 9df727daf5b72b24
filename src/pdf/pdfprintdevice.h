#pragma once
#include <QIODevice>
#include <QPdfWriter>
#include <QString>
#include <memory>

#include "pdf/painterprintdevice.h"
#include "shell/safeoutput.h"

namespace kaltor {

// QPdfWriter's output: the buffered stream of a SafeOutput, which keeps the first
// write error for the end.
class SafeOutputDevice : public QIODevice {
public:
    explicit SafeOutputDevice(SafeOutput& output) : output_(output) { open(QIODevice::WriteOnly); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override {
        std::ostream& out = output_.Stream();
        out.write(data, static_cast<std::streamsize>(length));
        return out ? length : -1;
    }

private:
    SafeOutput& output_;
};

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
