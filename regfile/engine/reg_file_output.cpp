#include "regfile/engine/reg_file_output.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "regfile/engine/reg_text_format.h"

namespace {

// The permissions a new file gets from the process's umask.
unsigned NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666u & ~static_cast<unsigned>(mask);
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The file a link names, as a path: resolved whole where it exists, else
// the link's own text, taken beside the link when relative (a dangling
// link is written through, as opening it for writing would).
std::string ThroughLinks(const std::string& path) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved != nullptr) {
    std::string result = resolved;
    std::free(resolved);
    return result;
  }
  char text[PATH_MAX];
  const ssize_t length = ::readlink(path.c_str(), text, sizeof text - 1);
  if (length <= 0) return path;
  const std::string destination(text, static_cast<std::size_t>(length));
  if (destination[0] == '/') return destination;
  return FolderOf(path) + "/" + destination;
}

}  // namespace

ReplacingFile::~ReplacingFile() {
  Discard();
}

bool ReplacingFile::Failed(int error) {
  if (!failed_) error_ = error;
  failed_ = true;
  return false;
}

bool ReplacingFile::Create(const WCHAR* fileName) {
  return Create(Utf8FileName(fileName));
}

bool ReplacingFile::Create(const std::string& fileName) {
  Discard();
  failed_ = false;
  error_ = 0;
  target_ = fileName;
  if (target_.empty()) return Failed(ENOENT);
  struct stat status {};
  if (::lstat(target_.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
    target_ = ThroughLinks(target_);
  }
  int descriptor = -1;
  if (::stat(target_.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    if (S_ISDIR(status.st_mode)) return Failed(EISDIR);
    // Not blocking on a pipe that no one reads: that is an error instead.
    descriptor = ::open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return Failed(errno);
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  } else {
    mode_ = ::stat(target_.c_str(), &status) == 0 ? (status.st_mode & 07777) : NewFileMode();
    // A short name: the target's own may already be as long as a name can be.
    temporary_ = FolderOf(target_) + "/.hivepad-XXXXXX";
    descriptor = ::mkstemp(temporary_.data());
    if (descriptor < 0) {
      temporary_.clear();
      return Failed(errno);
    }
  }
  file_ = ::fdopen(descriptor, "wb");
  if (file_ == nullptr) {
    const int error = errno;
    ::close(descriptor);
    Discard();
    return Failed(error);
  }
  // Large writes pass the standard library's buffer straight through.
  std::setvbuf(file_, nullptr, _IOFBF, 1u << 16);
  return true;
}

bool ReplacingFile::Put(std::string_view bytes) {
  if (file_ == nullptr || failed_) return false;
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) return Failed(errno);
  return true;
}

bool ReplacingFile::Commit() {
  if (file_ == nullptr || failed_) return false;
  const int descriptor = ::fileno(file_);
  errno = 0;
  if (std::fflush(file_) != 0) Failed(errno);
  if (!temporary_.empty()) {
    if (!failed_ && ::fchmod(descriptor, static_cast<mode_t>(mode_)) != 0) Failed(errno);
    // On disk before the rename, so a crash cannot leave an empty file
    // under the chosen name.
    if (!failed_ && ::fsync(descriptor) != 0) Failed(errno);
  }
  errno = 0;
  if (std::fclose(file_) != 0) Failed(errno);
  file_ = nullptr;
  if (failed_) {
    Discard();
    return false;
  }
  if (temporary_.empty()) return true;
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    Failed(errno);
    Discard();
    return false;
  }
  temporary_.clear();
  // The rename itself made durable too.
  const int folder = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}

void ReplacingFile::Discard() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}
