/*
 * Resolves a library path to its real location, checks each folder from the root down with one
 * write rule, then opens the file and puts the same rule to the open descriptor. The first step
 * that fails ends the run with a problem text; foreign is set only where the write rule itself
 * refused.
 */
#include "shared/userfn/LibraryLocation.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tabulo::userfn {

bool isOwnPrivateGroup(gid_t group) {
    if (group != ::getgid()) return false;
    // One buffer split in halves, since the strings of both entries must still be there when the
    // names are compared. An entry too long for its 8192 bytes fails the lookup, and the group
    // then counts as shared.
    std::vector<char> buffer(16384);
    passwd user{};
    passwd* userFound = nullptr;
    if (::getpwuid_r(::getuid(), &user, buffer.data(), buffer.size() / 2, &userFound) != 0 || !userFound)
        return false;
    ::group entry{};
    ::group* groupFound = nullptr;
    if (::getgrgid_r(group, &entry, buffer.data() + buffer.size() / 2, buffer.size() / 2, &groupFound) != 0 ||
        !groupFound)
        return false;
    if (std::strcmp(entry.gr_name, user.pw_name) != 0) return false;
    for (char** member = entry.gr_mem; member && *member; ++member)
        if (std::strcmp(*member, user.pw_name) != 0) return false;
    return true;
}

bool othersCanWrite(uid_t owner, gid_t group, mode_t mode, bool aboveLibraryFolder) {
    // Another owner can change the mode at will.
    if (owner != ::getuid() && owner != 0) return true;
    // A root-owned folder of mode 1777 passes here when it lies above, but as the library's own
    // folder it is refused by the next line.
    if (aboveLibraryFolder && (mode & S_ISVTX)) return false;
    if (mode & S_IWOTH) return true;
    return (mode & S_IWGRP) && !isOwnPrivateGroup(group);
}

namespace {

std::string othersText(const std::string& path) {
    return "Other users can write " + path;
}

} // namespace

OwnLibrary openOwnLibrary(const std::string& path) {
    OwnLibrary out;
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved)) {
        out.problem = "cannot open " + path + ": " + std::strerror(errno);
        return out;
    }
    const std::string real = resolved;
    // Every folder from the root down to the library's own.
    std::vector<std::string> folders{"/"};
    const std::size_t lastSlash = real.find_last_of('/');
    // "/home/a/lib.so" adds "/home" and "/home/a", so the library's own folder comes last;
    // "/lib.so" leaves the root alone.
    for (std::size_t at = real.find('/', 1); at != std::string::npos && at <= lastSlash;
         at = real.find('/', at + 1))
        folders.push_back(real.substr(0, at));
    for (std::size_t i = 0; i < folders.size(); ++i) {
        struct stat st {};
        if (::stat(folders[i].c_str(), &st) != 0) {
            out.problem = "cannot open " + folders[i] + ": " + std::strerror(errno);
            return out;
        }
        if (othersCanWrite(st.st_uid, st.st_gid, st.st_mode, i + 1 < folders.size())) {
            out.foreign = true;
            out.problem = othersText(folders[i]);
            return out;
        }
    }
    // The links in this path are already resolved, so O_NOFOLLOW fails the open if the last name
    // has since become one.
    const int fd = ::open(real.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        out.problem = "cannot open " + real + ": " + std::strerror(errno);
        return out;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        out.problem = real + " is not a regular file";
        return out;
    }
    if (othersCanWrite(st.st_uid, st.st_gid, st.st_mode, false)) {
        ::close(fd);
        out.foreign = true;
        out.problem = othersText(real);
        return out;
    }
    // The caller must close this descriptor: OwnLibrary has no destructor.
    out.fd = fd;
    return out;
}

} // namespace tabulo::userfn
