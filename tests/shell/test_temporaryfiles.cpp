/*
 * Tests TemporaryDirectory's choice of folder and TemporaryFileClaim. A claim marks a file for
 * deletion if SIGINT, SIGTERM or SIGHUP ends the process, unless Release is called. ScopedTmpdir
 * sets TMPDIR for a scope and restores it afterwards. KilledChild runs code in a forked child,
 * waits until that code has finished, signals the child and returns its wait status.
 */
#include "shell/temporaryfiles.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "tempdir.h"

namespace kaltor {
namespace {

namespace fs = std::filesystem;

class ScopedTmpdir {
public:
    explicit ScopedTmpdir(const char* value) {
        // Records whether TMPDIR was set and to what, so the destructor can restore either state
        // exactly.
        if (const char* old = std::getenv("TMPDIR")) old_ = old;
        if (value != nullptr) {
            ::setenv("TMPDIR", value, 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }
    ~ScopedTmpdir() {
        if (old_) {
            ::setenv("TMPDIR", old_->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }

private:
    // Empty when TMPDIR was unset on entry.
    std::optional<std::string> old_;
};

TEST(TemporaryDirectory, IsTmpdirWhenSetAndNotEmptyElseTmp) {
    {
        ScopedTmpdir tmpdir(nullptr);
        EXPECT_EQ(TemporaryDirectory(), "/tmp");
    }
    {
        // An empty TMPDIR is treated like an unset one.
        ScopedTmpdir tmpdir("");
        EXPECT_EQ(TemporaryDirectory(), "/tmp");
    }
    {
        ScopedTmpdir tmpdir("/var/tmp/mine");
        EXPECT_EQ(TemporaryDirectory(), "/var/tmp/mine");
    }
}

// Runs body in a child process that then waits for a signal, sends it the signal, and
// returns how the child ended.
int KilledChild(int signalNumber, const std::function<void()>& body) {
    // The child writes one byte once body has run, and the parent blocks on that read. This way
    // the signal cannot arrive before the claims exist.
    int ready[2];
    EXPECT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        body();
        [[maybe_unused]] const ssize_t n = ::write(ready[1], "r", 1);
        // The child only waits here, so the signal is what ends it.
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    EXPECT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::kill(child, signalNumber);
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

TEST(InterruptCleanup, ClaimedFilesAreRemovedAndTheExitCodeNamesTheSignal) {
    struct Case {
        int signalNumber;
        int exitCode;
    };
    // Each expected exit code is 128 plus the signal number: 2, 15 and 1 give 130, 143 and 129.
    // WIFEXITED shows the child exited with that code rather than dying from the signal.
    for (const Case c : {Case{SIGINT, 130}, Case{SIGTERM, 143}, Case{SIGHUP, 129}}) {
        SCOPED_TRACE(c.signalNumber);
        TempDir dir;
        const fs::path claimed = dir.Path() / "wrkABCDEF.tmp";
        const fs::path released = dir.Path() / "finished.txt";
        const fs::path other = dir.Path() / "someone-elses.txt";
        const int status = KilledChild(c.signalNumber, [&] {
            TempDir::Write(claimed, "spool");
            TempDir::Write(released, "done");
            TempDir::Write(other, "kept");
            // static keeps the claim alive after the lambda returns, while the child waits for the
            // signal. The local output claim is released first, so its file must survive.
            static TemporaryFileClaim spool(claimed.string());
            TemporaryFileClaim output(released.string());
            output.Release();  // renamed into place: never removed
        });
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
        EXPECT_FALSE(fs::exists(claimed));
        EXPECT_TRUE(fs::exists(released));
        EXPECT_TRUE(fs::exists(other));
    }
}

// SIGHUP is ignored before the claim is made, as under nohup. The signal sent to itself must not
// end the child, which reaches _exit(7) with the claimed file still there.
TEST(InterruptCleanup, ASignalTheProcessIgnoresStaysIgnored) {
    TempDir dir;
    const fs::path claimed = dir.Path() / "wrk.tmp";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGHUP, SIG_IGN);  // as under nohup
        TempDir::Write(claimed, "spool");
        static TemporaryFileClaim spool(claimed.string());
        ::kill(::getpid(), SIGHUP);
        [[maybe_unused]] const ssize_t n = ::write(ready[1], "r", 1);
        ::_exit(7);
    }
    ::close(ready[1]);
    char byte = 0;
    EXPECT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
    EXPECT_TRUE(fs::exists(claimed));
}

}  // namespace
}  // namespace kaltor
