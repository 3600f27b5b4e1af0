/*
 * Sorts a path into a FileKind by a chain of checks: stat first, then the first 100 bytes, then
 * the fields in them. The first check that fails decides the result, so later ones rely on what
 * earlier ones proved. The detail string is written only when the result is Unreadable.
 */
#include "platform/store/registry_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/store/schema.h"

namespace {

constexpr std::size_t kHeaderBytes = 100;
const char kMagic[] = "SQLite format 3";  // 16 bytes with its zero

// Each byte is widened before its shift, so that a top byte of 0x80 or more does not overflow a
// signed int.
std::uint32_t BigEndian32(const unsigned char* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
         (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

// Reads up to count bytes from the start; returns how many were read, -1
// on error.
ssize_t ReadStart(const std::string& path, unsigned char* buffer, std::size_t count) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  std::size_t total = 0;
  while (total < count) {
    const ssize_t got = ::read(fd, buffer + total, count - total);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    total += static_cast<std::size_t>(got);
  }
  const int saved = errno;
  ::close(fd);
  errno = saved;
  return static_cast<ssize_t>(total);
}

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

FileKind InspectRegistryFile(const std::string& path, std::string* detail) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return FileKind::Missing;
    *detail = std::strerror(errno);
    return FileKind::Unreadable;
  }
  if (S_ISDIR(info.st_mode)) return FileKind::Folder;
  // Pipes and devices are turned away before the open, which on a pipe could wait for a writer.
  if (!S_ISREG(info.st_mode)) return FileKind::NotAFile;
  if (info.st_size == 0) return FileKind::Empty;

  unsigned char header[kHeaderBytes] = {};
  const ssize_t got = ReadStart(path, header, kHeaderBytes);
  if (got < 0) {
    *detail = std::strerror(errno);
    return FileKind::Unreadable;
  }
  // The buffer starts zeroed, so a short read still compares defined bytes: a 40-byte file with
  // the magic is Truncated, without it NotADatabase.
  if (std::memcmp(header, kMagic, sizeof kMagic) != 0) return FileKind::NotADatabase;
  if (static_cast<std::size_t>(got) < kHeaderBytes) return FileKind::Truncated;

  const std::uint32_t pageSizeField = (std::uint32_t{header[16]} << 8) | header[17];
  // Two bytes cannot hold 65536, so the format writes it as 1; the bytes 0x10 0x00 give 4096.
  const std::uint32_t pageSize = pageSizeField == 1 ? 65536u : pageSizeField;
  if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return FileKind::NotADatabase;
  // The version number is comparable only under this application id, so the id is checked first.
  if (BigEndian32(header + 68) != kRegistryApplicationId) return FileKind::OtherDatabase;
  if (BigEndian32(header + 60) > kRegistrySchemaVersion) return FileKind::NewerRegistry;

  // The page count is trusted only when the header says it is current, and
  // a write-ahead log may still hold pages the file lacks.
  const std::uint32_t pages = BigEndian32(header + 28);
  const bool countCurrent = BigEndian32(header + 92) == BigEndian32(header + 24);
  // Ten pages of 4096 bytes need 40960; the product is taken in 64 bits so that it cannot wrap.
  if (countCurrent && !Exists(path + "-wal") &&
      static_cast<std::uint64_t>(info.st_size) < std::uint64_t{pages} * pageSize) {
    return FileKind::Truncated;
  }
  return FileKind::Registry;
}
