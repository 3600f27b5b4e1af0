#include "regfile/engine/import_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/registry_store.h"

ImportSource::~ImportSource() {
  if (file_ != nullptr) std::fclose(file_);
}

ImportSourceStatus ImportSource::Open(const std::string& fileName, bool regularOnly) {
  if (fileName.empty()) return ImportSourceStatus::CannotOpen;
  if (RegistryStoreOwnsFile(fileName)) return ImportSourceStatus::OwnedByRegistry;
  // Without a writer a FIFO's open would wait: the editor opens without
  // waiting and then refuses what is no regular file.
  const int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | (regularOnly ? O_NONBLOCK : 0);
  int descriptor = -1;
  do {
    descriptor = ::open(fileName.c_str(), flags);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) return ImportSourceStatus::CannotOpen;
  struct stat info {};
  if (::fstat(descriptor, &info) != 0) {
    ::close(descriptor);
    return ImportSourceStatus::CannotRead;
  }
  if (S_ISREG(info.st_mode)) {
    file_ = ::fdopen(descriptor, "rb");
    if (file_ != nullptr) return ImportSourceStatus::Ok;
    ::close(descriptor);
    return ImportSourceStatus::CannotRead;
  }
  if (regularOnly || S_ISDIR(info.st_mode)) {
    ::close(descriptor);
    return ImportSourceStatus::NotRegular;
  }
  const ImportSourceStatus status = CopyToTemporary(descriptor);
  ::close(descriptor);
  return status;
}

ImportSourceStatus ImportSource::OpenStandardInput() {
  // Standard input may be the registry's own file, redirected.
  if (RegistryStoreOwnsFile("/dev/stdin")) return ImportSourceStatus::OwnedByRegistry;
  struct stat info {};
  if (::fstat(STDIN_FILENO, &info) != 0) return ImportSourceStatus::CannotOpen;
  if (S_ISDIR(info.st_mode)) return ImportSourceStatus::NotRegular;
  // Copied even when it is a regular file: its reading starts where
  // standard input stands, and the readers go back to the start.
  return CopyToTemporary(STDIN_FILENO);
}

ImportSourceStatus ImportSource::CopyToTemporary(int descriptor) {
  std::FILE* copy = std::tmpfile();
  if (copy == nullptr) return ImportSourceStatus::CannotRead;
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t got = ::read(descriptor, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      std::fclose(copy);
      return ImportSourceStatus::CannotRead;
    }
    if (got == 0) break;
    if (std::fwrite(buffer.data(), 1, static_cast<std::size_t>(got), copy) !=
        static_cast<std::size_t>(got)) {
      std::fclose(copy);
      return ImportSourceStatus::CannotRead;
    }
  }
  if (std::fflush(copy) != 0 || std::fseek(copy, 0, SEEK_SET) != 0) {
    std::fclose(copy);
    return ImportSourceStatus::CannotRead;
  }
  file_ = copy;
  return ImportSourceStatus::Ok;
}
