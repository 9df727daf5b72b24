#pragma once
// Shared by the supplier window tests: a session in a scratch folder (settings
// file, password file, supplier file) and transports that record what the
// windows hand them.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QWidget>
#include <atomic>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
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
    int Fd() const { return fd_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// An FTP server on a loopback port that speaks no TLS, as an old server does or as one
// looks whose AUTH TLS someone between has stripped: it refuses AUTH, asks for the
// password of any USER, refuses every login and notes each command's verb (never an
// argument). It serves one connection, and gives up on a client silent for 10 seconds.
class PlainFtpServer {
public:
    PlainFtpServer() : listener_(true) {
        thread_ = std::thread([this] { Serve(); });
    }
    ~PlainFtpServer() {
        stop_ = true;
        thread_.join();
    }
    int Port() const { return listener_.Port(); }
    // The verbs received so far ("AUTH", "USER", ...).
    std::vector<std::string> Commands() {
        std::lock_guard<std::mutex> lock(mutex_);
        return commands_;
    }

private:
    bool WaitReadable(int fd) const {
        for (int waited = 0; waited < 10000 && !stop_; waited += 100) {
            pollfd ready{fd, POLLIN, 0};
            if (::poll(&ready, 1, 100) == 1) return true;
        }
        return false;
    }
    void Serve() {
        if (!WaitReadable(listener_.Fd())) return;
        const int client = ::accept(listener_.Fd(), nullptr, nullptr);
        if (client < 0) return;
        const auto say = [client](const char* reply) { (void)::send(client, reply, std::strlen(reply), MSG_NOSIGNAL); };
        say("220 Plain FTP only\r\n");
        std::string pending;
        bool open = true;
        while (open && WaitReadable(client)) {
            char buffer[512];
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            pending.append(buffer, static_cast<std::size_t>(got));
            for (std::size_t end; open && (end = pending.find("\r\n")) != std::string::npos;) {
                std::string verb = pending.substr(0, std::min(pending.find(' '), end));
                pending.erase(0, end + 2);
                for (char& c : verb) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    commands_.push_back(verb);
                }
                if (verb == "AUTH")
                    say("500 AUTH not understood\r\n");
                else if (verb == "USER")
                    say("331 Password required\r\n");
                else if (verb == "PASS")
                    say("530 Login incorrect\r\n");
                else if (verb == "QUIT") {
                    say("221 Goodbye\r\n");
                    open = false;
                } else
                    say("502 Command not implemented\r\n");
            }
        }
        ::close(client);
    }

    LoopbackPort listener_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::string> commands_;
    std::thread thread_;
};

}  // namespace kaltor::testing
