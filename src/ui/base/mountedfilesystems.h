#pragma once
#include <string>
#include <vector>

namespace kaltor {

// The "drives" of the directory and file choosers: the mount points of real file
// systems, "/" first, then in the order of the mount table, each once. Kernel, scratch
// and layered file systems (proc, sysfs, cgroup, tmpfs, overlay ...) are left out.
std::vector<std::string> MountedFileSystems(const std::string& mountTable);
// The same from /proc/mounts ("/" alone when it cannot be read).
std::vector<std::string> MountedFileSystems();
// The mount point among `mounts` that holds `directory` (the longest that is a prefix).
std::string MountPointOf(const std::string& directory, const std::vector<std::string>& mounts);

}  // namespace kaltor
