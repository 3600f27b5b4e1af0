#include "platform/services/runtime_folder.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <string>

namespace shell {
namespace {

constexpr int kNamedTries = 10;

// The folder of that name when it is, or can be made, the user's own.
bool MakeOrCheck(const std::string& path, uid_t uid) {
  if (::mkdir(path.c_str(), 0700) == 0) {
    // The umask may have taken bits away; nobody else can have entered it.
    ::chmod(path.c_str(), 0700);
  }
  return IsPrivateFolder(path, uid);
}

}  // namespace

bool IsPrivateFolder(const std::string& path, uid_t uid) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return false;
  return S_ISDIR(status.st_mode) && status.st_uid == uid && (status.st_mode & 07777) == 0700;
}

std::string PrivateRuntimeFolder(const std::string& base, uid_t uid) {
  const std::string name = base + "/hivepad-" + std::to_string(uid);
  for (int attempt = 0; attempt < kNamedTries; ++attempt) {
    const std::string path = attempt == 0 ? name : name + "." + std::to_string(attempt);
    if (MakeOrCheck(path, uid)) return path;
  }
  std::string pattern = name + "-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

}  // namespace shell
