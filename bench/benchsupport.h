#pragma once
// Shared by the benchmarks: a platform that answers everything at once, and the
// process's peak resident size.
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "shell/platform.h"

namespace kaltor {

// Questions take their default answer; the messages are only counted.
class QuietPlatform : public Platform {
public:
    int messages = 0;
    MessageAnswer ShowMessage(MessageKind, MessageButtons, const std::string&, const std::string&,
                              MessageAnswer answer) override {
        ++messages;
        return answer;
    }
    void Beep() override {}
    void SetBusy(bool) override {}
    void ProcessPendingEvents() override {}
    void SetClipboardText(const std::string&) override {}
    int OpenDocument(const std::string&) override { return 33; }
    bool OpenWebAddress(const std::string&) override { return true; }
    std::string ActiveWindowCaption() override { return "KALTOR"; }
    std::vector<std::string> InstalledPrinters() override { return {}; }
    std::string DefaultPrinterName() override { return {}; }
    bool SetDefaultPrinter(const std::string&) override { return false; }
    std::optional<PageGeometry> DefaultPrinterGeometry() override { return std::nullopt; }
};

// VmHWM of /proc/self/status in KiB; 0 where the system does not tell.
inline double PeakResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kib = 0;
            status >> kib;
            return kib;
        }
        std::getline(status, key);
    }
    return 0;
}

}  // namespace kaltor
