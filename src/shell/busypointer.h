#pragma once
#include "shell/platform.h"

namespace kaltor {

// The busy pointer for the length of a scope, restored also when the work throws.
class BusyPointer {
public:
    explicit BusyPointer(Platform& platform) : platform_(platform) { platform_.SetBusy(true); }
    ~BusyPointer() { platform_.SetBusy(false); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    Platform& platform_;
};

}  // namespace kaltor
