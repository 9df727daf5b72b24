/*
 * Lists the mount points of this machine's real file systems from the text of /proc/mounts. The
 * first three whitespace-separated fields of each line are taken as device, mount point and type.
 * The mount point is unescaped, then kept only when it is absolute, its type is not on the virtual
 * list, and it is not already listed. The reading overload only loads the file and hands its text
 * to the parsing one.
 */
#include "mountpoints.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <string_view>

namespace kaltor {

namespace {

// Kernel and memory file systems hold no user data files.
bool IsVirtualFileSystem(const std::string& type) {
    // The type field is matched exactly against this list, so any type not on it counts as a real
    // file system.
    static constexpr std::array<std::string_view, 26> kVirtual = {
        "proc",     "sysfs",      "cgroup",     "cgroup2",   "tmpfs",     "devtmpfs", "devpts",
        "mqueue",   "debugfs",    "tracefs",    "securityfs", "pstore",   "bpf",      "configfs",
        "fusectl",  "hugetlbfs",  "autofs",     "binfmt_misc", "rpc_pipefs", "nsfs",  "efivarfs",
        "ramfs",    "squashfs",   "overlay",    "fuse.gvfsd-fuse", "fuse.portal"};
    return std::find(kVirtual.begin(), kVirtual.end(), type) != kVirtual.end();
}

bool IsOctal(char c) { return c >= '0' && c <= '7'; }

// /proc/mounts writes blanks and a few other characters as three-digit octal escapes.
std::string Unescape(const std::string& field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // Only a backslash followed by three octal digits is decoded. For example "\040" gives
        // 0*64 + 4*8 + 0 = 32, a blank, so "/mnt/my\040disk" becomes "/mnt/my disk". Any other
        // backslash is copied as is.
        if (field[i] == '\\' && i + 3 < field.size() && IsOctal(field[i + 1]) && IsOctal(field[i + 2]) &&
            IsOctal(field[i + 3])) {
            int code = (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
            out += static_cast<char>(code);
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

}  // namespace

std::vector<std::string> MountPoints(const std::string& procMountsText) {
    // Seeded with "/" so it comes first; the file's own root line is then dropped as a repeat.
    std::vector<std::string> points{"/"};
    std::istringstream lines(procMountsText);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string device, mountPoint, type;
        // Lines with fewer than three fields are skipped.
        if (!(fields >> device >> mountPoint >> type)) continue;
        mountPoint = Unescape(mountPoint);
        if (mountPoint.empty() || mountPoint.front() != '/' || IsVirtualFileSystem(type)) continue;
        if (std::find(points.begin(), points.end(), mountPoint) == points.end()) points.push_back(mountPoint);
    }
    return points;
}

std::vector<std::string> MountPoints() {
    std::ifstream in("/proc/mounts");
    if (!in) return {"/"};
    std::ostringstream text;
    text << in.rdbuf();
    return MountPoints(text.str());
}

}  // namespace kaltor
