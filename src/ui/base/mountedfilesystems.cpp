/*
 * Turns the text of a Linux mount table into the list of directories the choosers offer as drives,
 * and finds which of them holds a given directory. Each line's mount point is unescaped, and a
 * line is skipped when its type is a listed pseudo type or its point is not absolute. Duplicates
 * are dropped, and "/" always comes first. The overload without arguments only reads /proc/mounts
 * and hands its text to the parsing overload. MountPointOf then picks the longest listed point
 * that is a whole-component prefix of the directory.
 */
#include "mountedfilesystems.h"

#include <algorithm>
#include <iterator>
#include <fstream>
#include <sstream>
#include <string_view>

namespace kaltor {

namespace {

// A type is matched exactly against the third field; any type not listed here, including other
// fuse types, counts as a real file system.
constexpr std::string_view kPseudo[] = {
    "proc",        "sysfs",      "cgroup",   "cgroup2",   "tmpfs",     "devtmpfs",        "devpts",
    "mqueue",      "debugfs",    "tracefs",  "securityfs", "pstore",   "bpf",             "configfs",
    "fusectl",     "hugetlbfs",  "autofs",   "binfmt_misc", "rpc_pipefs", "nsfs",         "efivarfs",
    "ramfs",       "selinuxfs",  "squashfs", "overlay",   "fuse.gvfsd-fuse", "fuse.portal"};

bool IsPseudo(const std::string& type) {
    return std::find(std::begin(kPseudo), std::end(kPseudo), type) != std::end(kPseudo);
}

// The mount table writes blanks and some other characters as octal escapes.
std::string Unescape(const std::string& field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // Only a backslash with three more characters after it is decoded, and only when all three
        // are octal digits; for example "/media/My\040Disk" becomes "/media/My Disk", since octal
        // 040 is a space. Any other backslash is copied unchanged.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string digits = field.substr(i + 1, 3);
            const bool octal =
                std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '7'; });
            if (octal) {
                out += static_cast<char>(std::stoi(digits, nullptr, 8));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

}  // namespace

std::vector<std::string> MountedFileSystems(const std::string& mountTable) {
    std::vector<std::string> mounts{"/"};
    std::istringstream lines(mountTable);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string device, point, type;
        // A line with fewer than three fields, such as a blank line, is skipped.
        if (!(fields >> device >> point >> type)) continue;
        point = Unescape(point);
        // The tests run on the unescaped point, so a point that only looks absolute after decoding
        // is judged by its decoded form.
        if (IsPseudo(type) || point.empty() || point[0] != '/') continue;
        if (std::find(mounts.begin(), mounts.end(), point) == mounts.end()) mounts.push_back(point);
    }
    return mounts;
}

std::vector<std::string> MountedFileSystems() {
    std::ifstream file("/proc/mounts");
    if (!file) return {"/"};
    std::ostringstream text;
    text << file.rdbuf();
    return MountedFileSystems(text.str());
}

std::string MountPointOf(const std::string& directory, const std::vector<std::string>& mounts) {
    std::string best = "/";
    for (const auto& point : mounts) {
        // A point holds the directory when it is "/", equals the directory, or is followed in the
        // directory by '/'; so "/home" holds "/home/ann" but not "/homework". Because the
        // comparison is strict, "/" remains the answer when nothing longer holds the directory.
        const bool holds = point == "/" || directory == point ||
                           (directory.size() > point.size() &&
                            directory.compare(0, point.size(), point) == 0 && directory[point.size()] == '/');
        if (holds && point.size() > best.size()) best = point;
    }
    return best;
}

}  // namespace kaltor
