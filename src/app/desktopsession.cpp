#include "desktopsession.h"

#include <QApplication>
#include <QByteArray>
#include <QList>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace kaltor {

namespace {

const char* const kNeedsDesktop =
    "KALTOR needs a desktop session (X11 or Wayland); kaltor-cli does the same work without one.";

[[noreturn]] void NoDesktop(const std::string& why) {
    std::fprintf(stderr, "kaltor: %s. %s\n", why.c_str(), kNeedsDesktop);
    std::fflush(stderr);
    // The toolkit is half started: nothing of it may be torn down.
    std::_Exit(kNoDesktopExitCode);
}

bool PlatformChosen(int argc, char* argv[]) {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-platform" || arg == "--platform") return true;
    }
    return false;
}

const char* const kNoDisplayNamed = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";

std::string DisplayNamed() {
    std::string named;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (qEnvironmentVariableIsEmpty(variable)) continue;
        if (!named.empty()) named += ", ";
        named += std::string(variable) + "=" + qEnvironmentVariable(variable).toStdString();
    }
    return named;
}

// What the toolkit says while its platform starts is held back: when the platform
// fails, its warnings and "Reinstalling the application may fix this problem" would
// only mislead; when it starts, they are passed on as they came.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
QtMessageHandler previousHandler = nullptr;
QList<HeldMessage>* heldMessages = nullptr;

void HoldWhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) {
        const std::string named = DisplayNamed();
        NoDesktop(named.empty() ? std::string(kNoDisplayNamed) : "the display cannot be opened (" + named + ")");
    }
    if (type == QtFatalMsg || heldMessages == nullptr) {
        previousHandler(type, context, text);
        return;
    }
    heldMessages->append({type, QByteArray(context.category ? context.category : "default"), text});
}

}  // namespace

std::unique_ptr<QApplication> StartOnDesktop(int& argc, char* argv[]) {
    if (!PlatformChosen(argc, argv) && DisplayNamed().empty()) NoDesktop(kNoDisplayNamed);

    QList<HeldMessage> held;
    heldMessages = &held;
    previousHandler = qInstallMessageHandler(HoldWhileStarting);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previousHandler);
    heldMessages = nullptr;
    for (const HeldMessage& message : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        previousHandler(message.type, context, message.text);
    }
    return app;
}

}  // namespace kaltor
