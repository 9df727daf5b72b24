#pragma once
// Temporary files of a run (the report spool, outputs written under a temporary name):
// where they go, and that an interrupted run does not leave them behind.
#include <filesystem>
#include <string>

namespace kaltor {

// The folder for temporary files: $TMPDIR when it is set and not empty, else /tmp.
std::filesystem::path TemporaryDirectory();

// Removes the registered temporary files when the process is stopped by SIGINT,
// SIGTERM or SIGHUP, which then ends with 128 + the signal number (130, 143, 129).
// A signal the process was started to ignore stays ignored, and a handler someone
// else installed is left in place. Safe to call more than once; the first
// TemporaryFileClaim calls it too.
void RemoveTemporaryFilesOnInterrupt();

// Marks one temporary file for removal on an interrupt, for the claim's lifetime.
// The owner still removes or renames the file itself; Release() once it has done
// so (before a rename, so that the finished file is never removed). Holds at most
// kMaxClaims files at a time; beyond that a claim is not kept (IsHeld() is false).
class TemporaryFileClaim {
public:
    TemporaryFileClaim() = default;
    explicit TemporaryFileClaim(const std::string& path);
    ~TemporaryFileClaim() { Release(); }
    TemporaryFileClaim(TemporaryFileClaim&& other) noexcept;
    TemporaryFileClaim& operator=(TemporaryFileClaim&& other) noexcept;
    TemporaryFileClaim(const TemporaryFileClaim&) = delete;
    TemporaryFileClaim& operator=(const TemporaryFileClaim&) = delete;

    void Release();
    bool IsHeld() const { return slot_ >= 0; }

    static constexpr int kMaxClaims = 32;

private:
    int slot_ = -1;
};

}  // namespace kaltor
