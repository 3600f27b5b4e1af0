#include "regfile/engine/import_source.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/registry_store.h"

namespace {

// A wait for input looks at the stop flag at least this often, should a
// signal come just before the wait begins.
constexpr int kStopLookMs = 100;

long failReadsFrom = 0;
int failReadsWith = 0;

// What the file's functions work on: the descriptor, and where the cause
// of a failed read is kept.
struct SourceFile {
  int descriptor = -1;
  int* errorNumber = nullptr;
  long reads = 0;
  long failFrom = 0;
  int failWith = 0;
};

ssize_t ReadSourceFile(void* cookie, char* buffer, std::size_t size) {
  auto* file = static_cast<SourceFile*>(cookie);
  ssize_t got = -1;
  if (file->failFrom > 0 && ++file->reads >= file->failFrom) {
    errno = file->failWith;
  } else {
    do {
      got = ::read(file->descriptor, buffer, size);
    } while (got < 0 && errno == EINTR);
  }
  if (got < 0 && *file->errorNumber == 0) *file->errorNumber = errno != 0 ? errno : EIO;
  return got;
}

int SeekSourceFile(void* cookie, off64_t* offset, int whence) {
  auto* file = static_cast<SourceFile*>(cookie);
  const off64_t now = ::lseek64(file->descriptor, *offset, whence);
  if (now < 0) return -1;
  *offset = now;
  return 0;
}

int CloseSourceFile(void* cookie) {
  auto* file = static_cast<SourceFile*>(cookie);
  const int closed = ::close(file->descriptor);
  delete file;
  return closed;
}

// Writes all the bytes, or gives the errno of the failure.
int WriteAll(int descriptor, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(descriptor, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return written < 0 ? errno : EIO;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

}  // namespace

void ImportSourceFailReadsFrom(long read, int errorNumber) {
  failReadsFrom = read;
  failReadsWith = errorNumber;
}

ImportSource::~ImportSource() {
  if (file_ != nullptr) std::fclose(file_);
}

ImportSourceStatus ImportSource::Failed(ImportSourceStatus status, int errorNumber) {
  if (errorNumber_ == 0) errorNumber_ = errorNumber != 0 ? errorNumber : EIO;
  return status;
}

ImportSourceStatus ImportSource::Open(const std::string& fileName, bool regularOnly) {
  if (fileName.empty()) return Failed(ImportSourceStatus::CannotOpen, ENOENT);
  if (RegistryStoreOwnsFile(fileName)) return ImportSourceStatus::OwnedByRegistry;
  // Opened without waiting: a FIFO's open would otherwise wait for a writer
  // where no signal ends the wait. The editor then refuses what is no
  // regular file; hivepad-reg waits for the FIFO's input in the copy.
  int descriptor = -1;
  do {
    descriptor = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) return Failed(ImportSourceStatus::CannotOpen, errno);
  struct stat info {};
  if (::fstat(descriptor, &info) != 0) {
    const int cause = errno;
    ::close(descriptor);
    return Failed(ImportSourceStatus::CannotRead, cause);
  }
  if (S_ISREG(info.st_mode)) return Wrap(descriptor);
  if (regularOnly || S_ISDIR(info.st_mode)) {
    ::close(descriptor);
    return Failed(ImportSourceStatus::NotRegular, S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
  }
  const ImportSourceStatus status = CopyToTemporary(descriptor);
  ::close(descriptor);
  return status;
}

ImportSourceStatus ImportSource::OpenStandardInput() {
  // Standard input may be the registry's own file, redirected.
  if (RegistryStoreOwnsFile("/dev/stdin")) return ImportSourceStatus::OwnedByRegistry;
  struct stat info {};
  if (::fstat(STDIN_FILENO, &info) != 0) return Failed(ImportSourceStatus::CannotOpen, errno);
  if (S_ISDIR(info.st_mode)) return Failed(ImportSourceStatus::NotRegular, EISDIR);
  // Copied even when it is a regular file: its reading starts where
  // standard input stands, and the readers go back to the start.
  return CopyToTemporary(STDIN_FILENO);
}

ImportSourceStatus ImportSource::CopyToTemporary(int descriptor) {
  std::FILE* temporary = std::tmpfile();
  if (temporary == nullptr) return Failed(ImportSourceStatus::CannotRead, errno);
  // The temporary file lives on, nameless, as long as this descriptor.
  const int copy = ::fcntl(::fileno(temporary), F_DUPFD_CLOEXEC, 0);
  const int dupCause = errno;
  std::fclose(temporary);
  if (copy < 0) return Failed(ImportSourceStatus::CannotRead, dupCause);
  std::vector<char> buffer(1 << 16);
  for (;;) {
    // Input is read only when poll says it is there, so that no read waits;
    // poll itself ends at a signal, whatever the handler's flags.
    if (StopAsked()) {
      ::close(copy);
      return ImportSourceStatus::Stopped;
    }
    pollfd input{descriptor, POLLIN, 0};
    const int polled = ::poll(&input, 1, kStopLookMs);
    if (polled < 0 && errno != EINTR) {
      const int cause = errno;
      ::close(copy);
      return Failed(ImportSourceStatus::CannotRead, cause);
    }
    if (polled <= 0) continue;
    const ssize_t got = ::read(descriptor, buffer.data(), buffer.size());
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got < 0) {
      const int cause = errno;
      ::close(copy);
      return Failed(ImportSourceStatus::CannotRead, cause);
    }
    if (got == 0) break;
    if (const int cause = WriteAll(copy, buffer.data(), static_cast<std::size_t>(got));
        cause != 0) {
      ::close(copy);
      return Failed(ImportSourceStatus::CannotRead, cause);
    }
  }
  if (::lseek(copy, 0, SEEK_SET) != 0) {
    const int cause = errno;
    ::close(copy);
    return Failed(ImportSourceStatus::CannotRead, cause);
  }
  return Wrap(copy);
}

ImportSourceStatus ImportSource::Wrap(int descriptor) {
  auto* source = new SourceFile;
  source->descriptor = descriptor;
  source->errorNumber = &errorNumber_;
  source->failFrom = failReadsFrom;
  source->failWith = failReadsWith;
  failReadsFrom = 0;
  const cookie_io_functions_t functions{ReadSourceFile, nullptr, SeekSourceFile, CloseSourceFile};
  file_ = ::fopencookie(source, "rb", functions);
  if (file_ != nullptr) return ImportSourceStatus::Ok;
  const int cause = errno;
  ::close(descriptor);
  delete source;
  return Failed(ImportSourceStatus::CannotRead, cause);
}
