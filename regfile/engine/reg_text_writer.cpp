#include "regfile/engine/reg_text_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "common/engine/scoped_registry_key.h"
#include "platform/registry.h"
#include "platform/registry_store.h"
#include "regfile/engine/export_target.h"
#include "regfile/engine/reg_file_output.h"
#include "regfile/engine/reg_text_format.h"

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";
// Text is handed to the sink in pieces of about this size, so an export of
// any size needs no more memory than that.
constexpr std::size_t kFlushBytes = 1u << 20;

// Appends count bytes to the text and returns where they begin: the
// formatters below fill them in place rather than a character at a time.
char* Extend(std::string* out, std::size_t count) {
  const std::size_t at = out->size();
  out->resize(at + count);
  return out->data() + at;
}

void AppendByteList(const BYTE* data, DWORD size, std::size_t nameUnits, std::string* out) {
  for (DWORD lineStart = 0; lineStart < size; lineStart += kBinaryBytesPerLine) {
    if (lineStart > 0) {
      *out += "\\\n";
      out->append(nameUnits + kContinuationIndent, ' ');
    }
    const DWORD lineEnd = std::min<DWORD>(size, lineStart + kBinaryBytesPerLine);
    // "xx," for each byte; the last byte of the data has no comma.
    const std::size_t count = 3u * (lineEnd - lineStart) - (lineEnd == size ? 1u : 0u);
    char* write = Extend(out, count);
    for (DWORD i = lineStart; i < lineEnd; ++i) {
      *write++ = kHexDigits[data[i] >> 4];
      *write++ = kHexDigits[data[i] & 0x0F];
      if (i + 1 < size) *write++ = ',';
    }
  }
  *out += "\n\n";
}

// Text up to its first zero unit; an odd last byte is no unit.
void AppendStoredText(const BYTE* data, DWORD size, std::string* out) {
  DWORD units = 0;
  while (units < size / 2 && (data[2 * units] != 0 || data[2 * units + 1] != 0)) ++units;
  char* write = Extend(out, units + 1u);
  for (DWORD i = 0; i < units; ++i) *write++ = WritableByte(data[2 * i]);
  *write = '\n';
}

// The value text of a type that has no name of its own.
void AppendOtherType(DWORD type, const BYTE* data, DWORD size, std::size_t nameUnits,
                     std::string* out) {
  out->append(kOtherTypePrefix);
  *out += std::to_string(type);
  *out += ": ";
  AppendByteList(data, size, nameUnits, out);
}

void AppendDword(const BYTE* data, DWORD size, std::size_t nameUnits, std::string* out) {
  if (size != 4) {
    // Eight digits would drop bytes or add zeros: its bytes as they are.
    AppendOtherType(REG_DWORD, data, size, nameUnits, out);
    return;
  }
  DWORD number = 0;
  for (DWORD i = 0; i < 4; ++i) number |= static_cast<DWORD>(data[i]) << (8 * i);
  *out += "REG_DWORD: ";
  for (int shift = 28; shift >= 0; shift -= 4) *out += kHexDigits[(number >> shift) & 0x0F];
  *out += "\n\n";
}

class Walker {
 public:
  explicit Walker(TextSink& sink) : sink_(sink) {}

  bool Header() {
    out_.append(kRegFileHeader);
    return true;
  }

  ExportOutcome Subtree(HKEY root, const WCHAR* rootName, const WCHAR* keyPath);

  ExportOutcome Finish() {
    if (!Flush(0)) return {ExportStatus::CannotWrite, {}};
    return {};
  }

 private:
  bool Flush(std::size_t atLeast) {
    if (out_.size() < atLeast) return true;
    const bool written = sink_.Put(out_);
    out_.clear();
    return written;
  }

  TextSink& sink_;
  std::string out_;
};

ExportOutcome Walker::Subtree(HKEY root, const WCHAR* rootName, const WCHAR* keyPath) {
  std::u16string path = rootName;
  path += keyPath;
  ScopedRegistryKey start;
  if (RegOpenKeyExW(root, keyPath, 0, KEY_ENUMERATE_SUB_KEYS, start.Out()) != ERROR_SUCCESS) {
    return {ExportStatus::CannotRead, path};
  }
  out_ += '[';
  AppendSectionPath(&out_, path);
  out_ += "]\n";
  if (WriteKeyValues(root, keyPath, &out_, path, false) != ERROR_SUCCESS) {
    return {ExportStatus::CannotRead, path};
  }

  // Depth first with an explicit stack: each level is a key, the index of
  // its next subkey, and the length of its path.
  struct Level {
    ScopedRegistryKey key;
    DWORD next;
    std::size_t pathUnits;
  };
  std::vector<Level> stack;
  stack.push_back({std::move(start), 0, path.size()});
  WCHAR name[kMaxKeyNameUnits + 1];
  while (!stack.empty()) {
    Level& level = stack.back();
    DWORD nameUnits = kMaxKeyNameUnits + 1;
    const LONG rc = RegEnumKeyExW(level.key.Get(), level.next, name, &nameUnits, nullptr,
                                  nullptr, nullptr, nullptr);
    if (rc == ERROR_NO_MORE_ITEMS) {
      stack.pop_back();
      if (!stack.empty()) {
        ++stack.back().next;
        path.resize(stack.back().pathUnits);
      }
      continue;
    }
    if (rc != ERROR_SUCCESS) return {ExportStatus::CannotRead, path};
    path.resize(level.pathUnits);
    path += u'\\';
    path.append(name, nameUnits);
    // One handle serves the key's values and its subkeys.
    ScopedRegistryKey child;
    if (RegOpenKeyExW(level.key.Get(), name, 0, KEY_READ, child.Out()) != ERROR_SUCCESS ||
        WriteOpenKeyValues(child.Get(), &out_, path, true) != ERROR_SUCCESS) {
      return {ExportStatus::CannotRead, path};
    }
    if (!Flush(kFlushBytes)) return {ExportStatus::CannotWrite, {}};
    stack.push_back({std::move(child), 0, path.size()});
  }
  return {};
}

// Scratch buffers of the value enumeration, kept between keys.
struct ValueBuffers {
  std::vector<WCHAR> name;
  std::vector<BYTE> data;
};

ValueBuffers& Buffers() {
  static ValueBuffers buffers;
  return buffers;
}

ExportOutcome WriteToFile(const WCHAR* fileName, ExportOutcome (*write)(TextSink&, const void*),
                          const void* context) {
  // A file that may not be written is not replaced either, and the
  // registry's own files are never touched.
  switch (CheckExportTarget(Utf8FileName(fileName))) {
    case ExportTarget::RegistryFile:
      return {ExportStatus::RegistryFile, {}};
    case ExportTarget::ReadOnly:
      return {ExportStatus::CannotCreate, {}, EACCES};
    case ExportTarget::Writable:
      break;
  }
  ReplacingFile file;
  if (!file.Create(fileName)) return {ExportStatus::CannotCreate, {}, file.Error()};
  ExportOutcome outcome = write(file, context);
  if (outcome.status == ExportStatus::CannotWrite) outcome.error = file.Error();
  if (outcome.status != ExportStatus::Ok) return outcome;  // the file discards itself
  if (!file.Commit()) return {ExportStatus::CannotWrite, {}, file.Error()};
  return outcome;
}

}  // namespace

void AppendNarrowed(std::string* out, std::u16string_view units) {
  char* write = Extend(out, units.size());
  for (const char16_t unit : units) *write++ = WritableByte(static_cast<unsigned char>(unit & 0xFF));
}

void AppendSectionPath(std::string* out, std::u16string_view path) {
  char* write = Extend(out, path.size());
  for (const char16_t unit : path) *write++ = WritablePathByte(unit);
}

void FormatValueText(DWORD type, const BYTE* data, DWORD size, std::size_t nameUnits,
                     std::string* out) {
  switch (type) {
    case REG_SZ:
      *out += "REG_SZ: ";
      AppendStoredText(data, size, out);
      return;
    case REG_EXPAND_SZ:
      *out += "REG_EXPAND_SZ: ";
      AppendStoredText(data, size, out);
      return;
    case REG_MULTI_SZ:
      // Only the first string: the format has no place for the others.
      *out += "REG_MULTI_SZ: ";
      AppendStoredText(data, size, out);
      return;
    case REG_DWORD:
      AppendDword(data, size, nameUnits, out);
      return;
    case REG_BINARY:
      *out += "REG_BINARY: ";
      AppendByteList(data, size, nameUnits, out);
      return;
    default:
      AppendOtherType(type, data, size, nameUnits, out);
      return;
  }
}

LONG WriteKeyValues(HKEY parent, const WCHAR* subKey, std::string* out,
                    const std::u16string& fullPath, bool withSection) {
  ScopedRegistryKey key;
  const LONG rc = RegOpenKeyExW(parent, subKey, 0, KEY_QUERY_VALUE, key.Out());
  if (rc != ERROR_SUCCESS) return rc;
  return WriteOpenKeyValues(key.Get(), out, fullPath, withSection);
}

LONG WriteOpenKeyValues(HKEY key, std::string* out, const std::u16string& fullPath,
                        bool withSection) {
  DWORD longestName = 0;
  DWORD longestData = 0;
  LONG rc = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             &longestName, &longestData, nullptr, nullptr);
  if (rc != ERROR_SUCCESS) return rc;
  const std::size_t keyStart = out->size();
  if (withSection) {
    *out += "\n[";
    AppendSectionPath(out, fullPath);
    *out += "]\n";
  }
  ValueBuffers& buffers = Buffers();
  if (buffers.name.size() < longestName + 1) buffers.name.resize(longestName + 1);
  if (buffers.data.size() < longestData + 1) buffers.data.resize(longestData + 1);
  for (DWORD index = 0;;) {
    DWORD nameUnits = static_cast<DWORD>(buffers.name.size());
    DWORD dataBytes = static_cast<DWORD>(buffers.data.size());
    DWORD type = 0;
    rc = RegEnumValueW(key, index, buffers.name.data(), &nameUnits, nullptr, &type,
                       buffers.data.data(), &dataBytes);
    if (rc == ERROR_NO_MORE_ITEMS) break;
    if (rc == ERROR_MORE_DATA) {
      // The value grew since the key was asked: make room and ask again.
      buffers.name.resize(kMaxValueNameUnits + 1);
      if (buffers.data.size() < dataBytes + 1u) buffers.data.resize(dataBytes + 1u);
      continue;
    }
    if (rc != ERROR_SUCCESS) {
      out->resize(keyStart);
      return rc;
    }
    if (nameUnits == 0) {
      *out += "@ = ";
    } else {
      *out += '"';
      AppendNarrowed(out, std::u16string_view(buffers.name.data(), nameUnits));
      *out += "\" = ";
    }
    FormatValueText(type, buffers.data.data(), dataBytes, nameUnits, out);
    ++index;
  }
  return ERROR_SUCCESS;
}

// The reads of an export share one read transaction: the file shows the
// registry at one moment, and no call pays for locking the file again. A
// caller's open group already does that, and stays open: its writes are
// the caller's to commit or roll back.
class ReadGroup {
 public:
  ReadGroup() : own_(!RegistryStoreGroupOpen()) {
    if (own_) RegistryStoreBeginGroup();
  }
  ReadGroup(const ReadGroup&) = delete;
  ReadGroup& operator=(const ReadGroup&) = delete;
  ~ReadGroup() {
    if (own_) RegistryStoreCommitGroup();
  }

 private:
  bool own_;
};

ExportOutcome WriteSubtreeText(const WCHAR* rootName, const WCHAR* keyPath, TextSink& sink) {
  const HKEY root = RootHandleOfName(rootName);
  if (root == nullptr) return {ExportStatus::CannotRead, rootName};
  ReadGroup group;
  Walker walker(sink);
  walker.Header();
  ExportOutcome outcome = walker.Subtree(root, rootName, keyPath);
  if (outcome.status != ExportStatus::Ok) return outcome;
  return walker.Finish();
}

ExportOutcome WriteAllRootsText(TextSink& sink) {
  static const WCHAR* const kRoots[] = {u"HKEY_CLASSES_ROOT", u"HKEY_CURRENT_USER",
                                        u"HKEY_LOCAL_MACHINE", u"HKEY_USERS"};
  ReadGroup group;
  Walker walker(sink);
  walker.Header();
  for (const WCHAR* rootName : kRoots) {
    ExportOutcome outcome = walker.Subtree(RootHandleOfName(rootName), rootName, u"");
    if (outcome.status != ExportStatus::Ok) return outcome;
  }
  return walker.Finish();
}

ExportOutcome ExportSubtree(const WCHAR* rootName, const WCHAR* keyPath, const WCHAR* fileName) {
  struct Names {
    const WCHAR* root;
    const WCHAR* path;
  } names{rootName, keyPath};
  return WriteToFile(
      fileName,
      [](TextSink& sink, const void* context) {
        const Names* n = static_cast<const Names*>(context);
        return WriteSubtreeText(n->root, n->path, sink);
      },
      &names);
}

ExportOutcome ExportAllRoots(const WCHAR* fileName) {
  return WriteToFile(
      fileName, [](TextSink& sink, const void*) { return WriteAllRootsText(sink); }, nullptr);
}
