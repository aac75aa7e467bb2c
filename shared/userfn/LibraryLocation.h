#pragma once
// Where a user-function library may be loaded from (plain C++, used by the
// helper before it loads a library). A library someone else could have put in
// place is never run: the file, its folder and every folder above it must be
// owned by the user (or by root), and no other user may write them.
//
// "Others can write" means write permission for others, or for a group that
// is not the user's own private group (the group of the user's name, with no
// other members, that Debian gives every user). A folder above the library's
// own folder may be writable by others when it is sticky (such as /tmp):
// there nobody else can rename or delete the user's entries.

#include <string>
#include <sys/types.h>

namespace tabulo::userfn {

struct OwnLibrary {
    int fd = -1;          // the library, opened for reading; -1 when refused
    bool foreign = false; // refused because others can write it
    std::string problem;  // why it was refused
};

// Opens the library at `path` (symbolic links resolved) for reading, or says
// why it may not be loaded: "Other users can write <path>", or the error of
// opening it. The file checked is the one opened, so nothing can be swapped in
// between.
OwnLibrary openOwnLibrary(const std::string& path);

// The rule for one file or folder: its owner, group and mode.
// `aboveLibraryFolder`: a folder above the library's own folder.
bool othersCanWrite(uid_t owner, gid_t group, mode_t mode, bool aboveLibraryFolder);

// The user's private group: `group` is the user's primary group, named as the
// user, with no other members.
bool isOwnPrivateGroup(gid_t group);

} // namespace tabulo::userfn
