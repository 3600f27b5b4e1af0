#include "regfile/engine/reg_file_output.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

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

}  // namespace

ReplacingFile::~ReplacingFile() { Discard(); }

bool ReplacingFile::Create(const WCHAR* fileName) {
  Discard();
  target_ = Utf8FileName(fileName);
  if (target_.empty()) return false;
  struct stat status {};
  if (::lstat(target_.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
    // Replace the file the link points to, not the link.
    char* resolved = ::realpath(target_.c_str(), nullptr);
    if (resolved != nullptr) {
      target_ = resolved;
      std::free(resolved);
    }
  }
  if (::stat(target_.c_str(), &status) == 0) {
    if (!S_ISREG(status.st_mode)) return false;
    mode_ = status.st_mode & 07777;
  } else {
    mode_ = NewFileMode();
  }
  temporary_ = target_ + ".XXXXXX";
  const int descriptor = ::mkstemp(temporary_.data());
  if (descriptor < 0) {
    temporary_.clear();
    return false;
  }
  file_ = ::fdopen(descriptor, "wb");
  if (file_ == nullptr) {
    ::close(descriptor);
    Discard();
    return false;
  }
  // Large writes pass the standard library's buffer straight through.
  std::setvbuf(file_, nullptr, _IOFBF, 1u << 16);
  failed_ = false;
  return true;
}

bool ReplacingFile::Put(std::string_view bytes) {
  if (file_ == nullptr || failed_) return false;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failed_ = true;
  return !failed_;
}

bool ReplacingFile::Commit() {
  if (file_ == nullptr || failed_) return false;
  bool ok = std::fflush(file_) == 0;
  ok = ok && ::fchmod(::fileno(file_), static_cast<mode_t>(mode_)) == 0;
  // On disk before the rename, so a crash cannot leave an empty file under
  // the chosen name.
  ok = ok && ::fsync(::fileno(file_)) == 0;
  ok = (std::fclose(file_) == 0) && ok;
  file_ = nullptr;
  if (ok && std::rename(temporary_.c_str(), target_.c_str()) == 0) {
    temporary_.clear();
    return true;
  }
  Discard();
  return false;
}

void ReplacingFile::Discard() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}
