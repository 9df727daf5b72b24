#pragma once
#include <string>
#include <vector>

namespace kaltor {

// The "drives" of this machine: mount points of real file systems in the text of
// /proc/mounts, in file order, without repeats. "/" is always listed first.
std::vector<std::string> MountPoints(const std::string& procMountsText);
// Reads /proc/mounts; just "/" when it cannot be read.
std::vector<std::string> MountPoints();

}  // namespace kaltor
