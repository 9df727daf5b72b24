/*
 * Keeps a fixed table of paths that a signal handler deletes when SIGINT, SIGTERM or SIGHUP ends
 * the process. A TemporaryFileClaim takes a free slot, copies its path in and marks the slot
 * Ready; Release frees the slot, and moving a claim hands the slot over, leaving the source empty.
 * The handler is installed on each new claim, but only for signals that still have their default
 * action.
 */
#include "shell/temporaryfiles.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace kaltor {

namespace {

// A slot goes Free -> Filling (its path being copied) -> Ready; only Ready slots are
// touched by the signal handler, so it never sees a half-written path.
enum SlotState : int { kFree = 0, kFilling = 1, kReady = 2 };

struct Slot {
    std::atomic<int> state{kFree};
    char path[PATH_MAX] = {};
};

Slot g_slots[TemporaryFileClaim::kMaxClaims];

// The handler reads slot states, so the atomics must not rely on locks that a signal could
// interrupt.
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs lock-free slots");

// Calls only unlink and _exit; the exit status is 128 plus the signal, so SIGTERM (15) exits with
// 143.
extern "C" void RemoveClaimedFilesAndExit(int signalNumber) {
    for (Slot& slot : g_slots) {
        if (slot.state.load(std::memory_order_acquire) == kReady) ::unlink(slot.path);
    }
    ::_exit(128 + signalNumber);
}

}  // namespace

std::filesystem::path TemporaryDirectory() {
    const char* folder = std::getenv("TMPDIR");
    if (folder != nullptr && *folder != '\0') return folder;
    return "/tmp";
}

void RemoveTemporaryFilesOnInterrupt() {
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current {};
        if (::sigaction(signalNumber, nullptr, &current) != 0) continue;
        // A handler already installed by someone else is left alone, and so is our own from an
        // earlier claim.
        if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) continue;
        struct sigaction ours {};
        ours.sa_handler = RemoveClaimedFilesAndExit;
        // A full mask keeps another of these signals from interrupting the handler while it is
        // deleting files.
        sigfillset(&ours.sa_mask);
        ::sigaction(signalNumber, &ours, nullptr);
    }
}

TemporaryFileClaim::TemporaryFileClaim(const std::string& path) {
    // An empty path, or one too long to copy with its terminating zero, claims no slot.
    if (path.empty() || path.size() >= PATH_MAX) return;
    RemoveTemporaryFilesOnInterrupt();
    for (int i = 0; i < kMaxClaims; ++i) {
        int expected = kFree;
        // The compare-exchange lets only one thread take a free slot; when all kMaxClaims slots
        // are taken, the claim gets none.
        if (!g_slots[i].state.compare_exchange_strong(expected, kFilling, std::memory_order_acq_rel)) continue;
        std::memcpy(g_slots[i].path, path.c_str(), path.size() + 1);
        g_slots[i].state.store(kReady, std::memory_order_release);
        slot_ = i;
        return;
    }
}

TemporaryFileClaim::TemporaryFileClaim(TemporaryFileClaim&& other) noexcept : slot_(other.slot_) {
    other.slot_ = -1;
}

TemporaryFileClaim& TemporaryFileClaim::operator=(TemporaryFileClaim&& other) noexcept {
    if (this != &other) {
        Release();
        slot_ = other.slot_;
        other.slot_ = -1;
    }
    return *this;
}

void TemporaryFileClaim::Release() {
    if (slot_ < 0) return;
    g_slots[slot_].state.store(kFree, std::memory_order_release);
    slot_ = -1;
}

}  // namespace kaltor
