// Internal to the shell: the folder of the single-instance socket and lock
// when the session gives no XDG_RUNTIME_DIR. Whoever can write into that
// folder can keep the editor from starting or answer in its place, so only
// a folder that the user alone can reach serves.
#pragma once

#include <sys/types.h>

#include <string>

namespace shell {

// A directory (not a link to one) owned by uid with the mode 0700.
bool IsPrivateFolder(const std::string& path, uid_t uid);

// The user's private folder below base (the temporary directory):
// base/hivepad-UID, made when missing. When that name is taken by anything
// else (another user's folder, a link, a file, a folder others may enter),
// the first of base/hivepad-UID.1 to .9 that is or can be made private,
// so that the user's programs still find each other; when all are taken, a
// fresh private folder of a random name. Empty when none can be made.
std::string PrivateRuntimeFolder(const std::string& base, uid_t uid);

}  // namespace shell
