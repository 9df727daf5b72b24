#pragma once
// Shared by the supplier window tests: a session in a scratch folder (settings
// file, password file, supplier file) and transports that record what the
// windows hand them.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QWidget>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <filesystem>
#include <functional>
#include <vector>

#include "../shell/shelltestsupport.h"
#include "supplier/transport.h"

namespace kaltor::testing {

struct SupplierFixture : ShellFixture {
    explicit SupplierFixture(const char* supplierAddress = "support@quorel.example") {
        WriteProgramFile("sup.txt", QByteArray("\"Quorel\",\"a\",\"b\",\"c\",\"d\",\"e\",\"www.quorel.example\",\"f\","
                                               "\"g\",\"") +
                                        supplierAddress + "\"\r\n");
    }
    void Set(const char* section, const char* key, const std::string& value) {
        IniFile ini = Settings();
        ini.WriteText(section, key, value);
    }
    // The password file beside the settings file, with the permissions given.
    void WritePasswordFile(const std::string& text, std::filesystem::perms perms) const {
        const std::filesystem::path path = session.settingsPath.parent_path() / "netrc";
        QFile file(QString::fromStdString(path.string()));
        if (file.open(QIODevice::WriteOnly)) file.write(QByteArray::fromStdString(text));
        file.close();
        std::filesystem::permissions(path, perms);
    }
};

// Records each send; answers with `result`, reporting the steps a real send goes through.
class FakeMailTransport : public MailTransport {
public:
    std::vector<SmtpRequest> requests;
    SmtpResult result;
    std::function<void(SmtpStep, int)> watch;  // sees each step as the window shows it

    SmtpResult Send(const SmtpRequest& request, const SmtpProgress& progress) override {
        requests.push_back(request);
        const auto step = [&](SmtpStep s, int line) {
            progress(s, line);
            if (watch) watch(s, line);
        };
        step(SmtpStep::Connecting, 0);
        if (result.failure != SmtpFailure::Connect) {
            step(SmtpStep::Address, 0);
            for (int line = 0; line < 3 && result.failure == SmtpFailure::None; ++line) step(SmtpStep::Header, line);
            if (result.failure == SmtpFailure::None) step(SmtpStep::Message, 0);
        }
        step(SmtpStep::Disconnecting, 0);
        return result;
    }
};

class FakeFileFetcher : public FileFetcher {
public:
    std::vector<FetchRequest> requests;
    FetchResult result;
    FetchResult Fetch(const FetchRequest& request) override {
        requests.push_back(request);
        return result;
    }
};

// Lets the window's deferred start-up (its first-show work) run.
inline void LetWindowStart() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// A loopback socket on a free port: listening (it accepts the connection in the
// kernel and never says a word) or closed again (nothing listens there).
class LoopbackPort {
public:
    explicit LoopbackPort(bool listen) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        if (listen) {
            ::listen(fd_, 4);
        } else {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~LoopbackPort() {
        if (fd_ >= 0) ::close(fd_);
    }
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace kaltor::testing
