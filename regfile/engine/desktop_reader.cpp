// The desktop format's reader. The file is read as a stream, line by line,
// holding one line at a time: each line that the desktop's own tools skip is skipped here too and
// reported, and every other line is applied as it is read. In strict mode
// the text is first read without writing, and the first skipped line
// refuses the whole file.
#include <cerrno>
#include <string>
#include <vector>

#include "common/engine/full_key_path.h"
#include "common/engine/scoped_registry_key.h"
#include "regfile/engine/desktop_format.h"
#include "regfile/engine/desktop_lines.h"
#include "platform/text/system_error_text.h"

namespace {

// What a read line asks for; the applying reading passes it on to the
// store. Each call returns null, or what failed.
class DesktopSink {
 public:
  // The calls depend on order: SetValue and DeleteValue carry no key, so they act on the key that
  // the latest OpenSection opened.
  virtual const char* DeleteKey(HKEY root, const std::u16string& path) = 0;
  virtual const char* OpenSection(HKEY root, const std::u16string& path) = 0;
  virtual const char* SetValue(const std::u16string& name, DWORD type,
                               const std::vector<BYTE>& data) = 0;
  virtual const char* DeleteValue(const std::u16string& name) = 0;

 protected:
  ~DesktopSink() = default;
};

// Accepts every request, so a reading with it can fail only on the text itself; what the registry
// would refuse shows up only when applying.
class CheckOnly final : public DesktopSink {
 public:
  const char* DeleteKey(HKEY, const std::u16string&) override { return nullptr; }
  const char* OpenSection(HKEY, const std::u16string&) override { return nullptr; }
  const char* SetValue(const std::u16string&, DWORD, const std::vector<BYTE>&) override {
    return nullptr;
  }
  const char* DeleteValue(const std::u16string&) override { return nullptr; }
};

class ApplyToRegistry final : public DesktopSink {
 public:
  const char* DeleteKey(HKEY root, const std::u16string& path) override {
    // Drops the previous section's key first, so that this object holds no handle into the key
    // being deleted.
    section_.Reset();
    const LONG status = RegDeleteKeyW(root, path.c_str());
    // A key that is already gone counts as deleted, so the same file can be applied twice.
    if (status == 0 || status == ERROR_FILE_NOT_FOUND) return nullptr;
    return "the registry refused to delete the key";
  }
  const char* OpenSection(HKEY root, const std::u16string& path) override {
    // Runs for the section line itself, so a section without values still creates its key.
    if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        section_.Out(), nullptr) == 0) {
      return nullptr;
    }
    return "the registry refused to create the key";
  }
  const char* SetValue(const std::u16string& name, DWORD type,
                       const std::vector<BYTE>& data) override {
    if (RegSetValueExW(section_.Get(), name.c_str(), 0, type, data.data(),
                       static_cast<DWORD>(data.size())) == 0) {
      return nullptr;
    }
    return "the registry refused to set the value";
  }
  const char* DeleteValue(const std::u16string& name) override {
    const LONG status = RegDeleteValueW(section_.Get(), name.c_str());
    if (status == 0 || status == ERROR_FILE_NOT_FOUND) return nullptr;
    return "the registry refused to delete the value";
  }

 private:
  ScopedRegistryKey section_;
};

constexpr char kLineTooLong[] = "the line is longer than any line a registry file needs";
constexpr char kTextAfterValue[] = "unexpected text after the value (only a ; comment may follow)";

bool IsString(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

// The bytes a byte list of a string type stands for. A version 5 file
// lists UTF-16LE, given one zero unit at the end when it has none; a
// REGEDIT4 file lists 8-bit characters, given a zero at the end when it
// has none, each stored as a UTF-16 unit. Empty data stays empty.
void StoreStringBytes(DesktopHeader header, std::vector<BYTE>* bytes) {
  // The code below looks at the last one or two bytes, which needs a list that is not empty.
  if (bytes->empty()) return;
  if (header == DesktopHeader::Regedit4) {
    if (bytes->back() != 0) bytes->push_back(0);
    // Each character becomes the low byte of a unit whose high byte stays 0: the list 41,42 gets
    // its zero and is stored as 41 00 42 00 00 00.
    std::vector<BYTE> units(bytes->size() * 2, 0);
    for (std::size_t i = 0; i < bytes->size(); ++i) units[2 * i] = (*bytes)[i];
    *bytes = std::move(units);
    return;
  }
  // 41,00,42 becomes 41 00 42 00 here and gets 00 00 below. From here on the size is even and at
  // least 2, so size - 2 is a valid index.
  if (bytes->size() % 2 != 0) bytes->push_back(0);  // completes the last unit
  const std::size_t size = bytes->size();
  if ((*bytes)[size - 2] != 0 || (*bytes)[size - 1] != 0) bytes->insert(bytes->end(), {0, 0});
}

// Turns lines into sink calls while remembering which section is open. The bool results of its
// methods mean "go on reading", not "applied": a skipped line gives true unless the reading is
// strict, and a failed store call gives false in both modes.
class DesktopReader {
 public:
  // Keeps references to all three, so they must outlive the reader.
  DesktopReader(DesktopLines& lines, DesktopSink& sink, const DesktopReadOptions& options)
      : lines_(lines), sink_(sink), options_(options) {}

  DesktopFileResult ReadAll();

 private:
  enum class Section { None, Open, Deleted, Refused };

  // Reports a skipped line; false when that ends the reading (strict).
  bool Skip(long line, const std::string& why) {
    ++skipped_;
    if (options_.strict) {
      // In strict mode the reason becomes the result's message and onSkipped is not called.
      problem_ = "line " + std::to_string(line) + ": " + why;
      return false;
    }
    if (options_.onSkipped) options_.onSkipped(line, why);
    return true;
  }
  // Unlike a skipped line, a failed store call ends the reading in either mode. What earlier lines
  // wrote is not undone.
  bool Stored(long line, const char* failure) {
    if (failure == nullptr) return true;
    storeFailed_ = true;
    problem_ = "line " + std::to_string(line) + ": " + failure;
    return false;
  }

  bool ReadSection(std::u16string_view line);
  bool ReadValue(std::u16string_view line);
  // Reads the byte list that begins at the cursor, going on in the lines
  // after it, into data_; *keep tells whether the value stands. False when
  // the reading ends (strict).
  bool ReadByteList(LineCursor cursor, long first, bool* keep);
  // Works on name_, data_ and tooLong_, which ReadValue must have filled for this same line.
  bool ApplyValue(long line, bool deleting, DWORD type);

  DesktopLines& lines_;
  DesktopSink& sink_;
  const DesktopReadOptions& options_;
  // Kept after the first line because it decides how StoreStringBytes reads byte lists of string
  // types.
  DesktopHeader header_ = DesktopHeader::Refused;
  Section section_ = Section::None;
  // A copy rather than a view into the line, because a byte list moves on to later lines before
  // the value is applied. Empty for the default value.
  std::u16string name_;
  std::u16string string_;
  std::vector<BYTE> data_;
  // Belongs to the value read last. A deletion does not set it, so it must not be consulted for
  // one.
  bool tooLong_ = false;
  std::string problem_;
  bool storeFailed_ = false;
  // Counts deleted keys as well as opened ones, and is raised before the store call, so a key
  // whose call fails is included.
  std::size_t keys_ = 0;
  std::size_t values_ = 0;
  std::size_t skipped_ = 0;
};

bool DesktopReader::ReadSection(std::u16string_view line) {
  const long number = lines_.Number();
  line.remove_prefix(1);  // '['
  const bool deleting = !line.empty() && line[0] == u'-';
  if (deleting) line.remove_prefix(1);
  // Set before any check, so that every early return leaves the values below to be skipped.
  // Otherwise they would land in the section opened before this one.
  section_ = Section::Refused;
  // The last ']' closes the path: a key name may hold one.
  const std::size_t close = line.rfind(u']');
  // Text after the last ] is not examined: [K\a]b] x gives the path K\a]b.
  if (close == std::u16string_view::npos) return Skip(number, "a section line must end with ]");
  std::u16string_view fullPath = line.substr(0, close);
  while (!fullPath.empty() && fullPath.back() == u'\\') fullPath.remove_suffix(1);
  // The path goes to the registry as a zero-terminated string, so a zero inside it would open or
  // delete a shorter, different key.
  if (fullPath.find(u'\0') != std::u16string_view::npos) {
    return Skip(number, "a key name holds a zero character");
  }
  HKEY root = nullptr;
  std::u16string path;
  std::string problem;
  if (!ParseFullKeyPath(fullPath, &root, &path, &problem)) return Skip(number, problem);
  // An empty path means the root itself, which may be opened as a section but not deleted.
  if (deleting && path.empty()) return Skip(number, "a root key cannot be deleted");
  ++keys_;
  if (deleting) {
    section_ = Section::Deleted;
    return Stored(number, sink_.DeleteKey(root, path));
  }
  section_ = Section::Open;
  return Stored(number, sink_.OpenSection(root, path));
}

bool DesktopReader::ReadByteList(LineCursor cursor, long first, bool* keep) {
  *keep = false;
  // ReadByteLine adds to the bytes it is given, so those of the previous value must go first.
  data_.clear();
  tooLong_ = false;
  std::string why;
  ByteLine read = ReadByteLine(cursor, true, &data_, &tooLong_, &why);
  while (read == ByteLine::Continues) {
    std::u16string_view next;
    if (!lines_.Next(&next)) break;  // the file ends: the bytes read so far stand
    next = WithoutLeadingBlanks(next);
    // Leaves read at Continues, so blank lines and ; comments may stand between the pieces of a
    // list.
    if (next.empty() || next[0] == u';') continue;
    const long number = lines_.Number();
    // Tested after blank and comment lines are passed over, so an overlong ; comment inside a list
    // does no harm; between values, ReadAll reports such a line as skipped.
    if (lines_.LineCut()) {
      return Skip(number, "the line does not continue the byte list begun in line " +
                              std::to_string(first) + " (" + kLineTooLong +
                              "); that value is skipped with it");
    }
    if (next[0] == u'#') {
      return Skip(number, "a # line inside the byte list begun in line " + std::to_string(first) +
                              " cancels that value");
    }
    read = ReadByteLine(LineCursor{next}, false, &data_, &tooLong_, &why);
    if (read == ByteLine::Invalid) {
      // The offending line is used up with the value. Reading goes on with the line after it, so
      // any further pieces of the list are judged as ordinary lines.
      return Skip(number, "the line does not continue the byte list begun in line " +
                              std::to_string(first) + " (" + why +
                              "); that value is skipped with it");
    }
  }
  // Only the list's first line can still be Invalid here, since bad continuation lines returned
  // from inside the loop.
  if (read == ByteLine::Invalid) return Skip(first, why);
  *keep = true;
  return true;
}

// Parses the whole line before ApplyValue looks at the section, so a malformed line is reported
// for its syntax even below a deleted or refused key.
bool DesktopReader::ReadValue(std::u16string_view line) {
  // Taken now because a byte list advances lines_, while the value is reported under the line it
  // began on.
  const long first = lines_.Number();
  LineCursor cursor{line};
  std::string why;
  if (cursor.Peek() == u'@') {
    cursor.Advance();
    name_.clear();
  } else if (!ReadQuoted(cursor, &name_, &why)) {
    return Skip(first, why);
  }
  cursor.SkipBlanks();
  if (!cursor.Take(u"=")) return Skip(first, "an equals sign must follow the value's name");
  cursor.SkipBlanks();
  if (cursor.Take(u"-")) {
    if (!cursor.RestIsComment()) return Skip(first, kTextAfterValue);
    // The type plays no part in a deletion.
    return ApplyValue(first, true, REG_NONE);
  }
  DWORD type = REG_SZ;
  if (cursor.Peek() == u'"') {
    if (!ReadQuoted(cursor, &string_, &why)) return Skip(first, why);
    if (!cursor.RestIsComment()) return Skip(first, kTextAfterValue);
    // The 1 is the closing zero unit: "AB" takes (2 + 1) * 2 = 6 bytes, 41 00 42 00 00 00. Text
    // over the limit is not converted at all; ApplyValue then reports it.
    tooLong_ = (string_.size() + 1) * 2 > kMaxValueDataBytes;
    data_.clear();
    if (!tooLong_) {
      data_.reserve((string_.size() + 1) * 2);
      for (const char16_t unit : string_) {
        data_.push_back(static_cast<BYTE>(unit & 0xFF));
        data_.push_back(static_cast<BYTE>(unit >> 8));
      }
      data_.insert(data_.end(), {0, 0});
    }
  } else if (cursor.Take(u"dword:")) {
    cursor.SkipBlanks();
    DWORD number = 0;
    if (!ReadHexNumber(cursor, &number, &why)) return Skip(first, why);
    if (!cursor.RestIsComment()) return Skip(first, kTextAfterValue);
    type = REG_DWORD;
    tooLong_ = false;
    // Least significant byte first: dword:00000102 is stored as 02 01 00 00.
    data_ = {static_cast<BYTE>(number), static_cast<BYTE>(number >> 8),
             static_cast<BYTE>(number >> 16), static_cast<BYTE>(number >> 24)};
  } else if (cursor.Take(u"hex")) {
    type = REG_BINARY;
    if (cursor.Take(u"(")) {
      // The number is hexadecimal and becomes the type as it stands: hex(7) is REG_MULTI_SZ and
      // hex(b) is type 11. The list's length is not matched to the type, so hex(4):01 stores a
      // single byte.
      if (!ReadHexNumber(cursor, &type, &why)) return Skip(first, why);
      if (!cursor.Take(u")")) return Skip(first, "hex( must be followed by a hexadecimal number and )");
    }
    if (!cursor.Take(u":")) return Skip(first, "hex or hex(N) must be followed by a colon");
    bool keep = false;
    if (!ReadByteList(cursor, first, &keep)) return false;
    // The list was already reported as skipped, so there is nothing to apply and reading
    // continues.
    if (!keep) return true;
    if (IsString(type)) StoreStringBytes(header_, &data_);
    // Tested again because StoreStringBytes can push a list that was within the limit past it, by
    // doubling it or adding a zero.
    tooLong_ = tooLong_ || data_.size() > kMaxValueDataBytes;
  } else {
    return Skip(first, "the value's data must be \"text\", dword:, hex:, hex(N): or -");
  }
  return ApplyValue(first, false, type);
}

bool DesktopReader::ApplyValue(long line, bool deleting, DWORD type) {
  switch (section_) {
    case Section::None:
      return Skip(line, "a value line stands before the first [key] line");
    case Section::Deleted:
      return Skip(line, "a value line below a [-key] line is ignored");
    case Section::Refused:
      return Skip(line, "the [key] line of this value was skipped, so the value is too");
    case Section::Open:
      break;
  }
  // As with key paths, the name is passed zero-terminated, so a zero inside it would set or delete
  // a value of a shorter name.
  if (name_.find(u'\0') != std::u16string::npos) {
    return Skip(line, "the value's name holds a zero character");
  }
  if (name_.size() > kMaxValueNameUnits) return Skip(line, "the value's name is too long");
  if (deleting) {
    ++values_;
    return Stored(line, sink_.DeleteValue(name_));
  }
  // Must stay below the deletion branch, where tooLong_ may still hold the answer for an earlier
  // value.
  if (tooLong_) return Skip(line, "the value's data is too long");
  ++values_;
  return Stored(line, sink_.SetValue(name_, type, data_));
}

DesktopFileResult DesktopReader::ReadAll() {
  DesktopFileResult result;
  std::u16string_view line;
  const bool any = lines_.Next(&line);
  // Next gives false both for an empty file and for a failed read; asking for the error first
  // keeps an unreadable file from being reported as a bad header.
  if (lines_.ReadError() != 0) {
    result.message = "the file cannot be read: " + SystemErrorText(lines_.ReadError());
    return result;
  }
  header_ = any ? HeaderOfLine(line) : DesktopHeader::Refused;
  if (header_ == DesktopHeader::Refused) {
    result.message = "line 1: the header must be REGEDIT4 or Windows Registry Editor Version 5.00";
    // Without the mark each byte is read as one character, so UTF-16 text shows a zero beside
    // every ASCII letter: R arrives as 52 00.
    if (any && line.find(u'\0') != std::u16string_view::npos) {
      result.message += " (a UTF-16 file begins with the byte-order mark FF FE)";
    }
    return result;
  }
  bool going = true;
  if (header_ == DesktopHeader::Older) {
    // Outside strict mode this still ends with ok set, one skipped line and no keys or values.
    going = Skip(1, "a REGEDIT header other than REGEDIT4 announces an older file format, "
                    "which is not read: nothing in the file is applied");
  }
  // going is tested before Next, so no further line is read once the reading has been ended.
  while (going && header_ != DesktopHeader::Older && lines_.Next(&line)) {
    // Only the start of such a line is held, and applying it could store a truncated value.
    if (lines_.LineCut()) {
      going = Skip(lines_.Number(), kLineTooLong);
      continue;
    }
    line = WithoutLeadingBlanks(line);
    if (line.empty() || line[0] == u';' || line[0] == u'#') continue;
    if (line[0] == u'[') {
      going = ReadSection(line);
    } else if (line[0] == u'"' || line[0] == u'@') {
      going = ReadValue(line);
    } else {
      going = Skip(lines_.Number(), "the line is no [key] line, value line or comment");
    }
  }
  // A failure partway through takes precedence over any other message and leaves the counts at 0,
  // although lines before it may already have been applied.
  if (lines_.ReadError() != 0) {
    result.message = "the file cannot be read: " + SystemErrorText(lines_.ReadError());
    return result;
  }
  // Next leaves the incomplete line out, so without this step its loss would go unreported, and
  // strict mode would accept the file.
  if (going && header_ != DesktopHeader::Older && lines_.IncompleteLine() != 0) {
    going = Skip(lines_.IncompleteLine(),
                 "the file ends in the middle of a UTF-16 character, so its last line is "
                 "incomplete");
  }
  result.keys = keys_;
  result.values = values_;
  result.skipped = skipped_;
  if (!going) {
    result.message = problem_;
    result.storeFailed = storeFailed_;
    return result;
  }
  // Also reached when lines were skipped outside strict mode; result.skipped tells the caller
  // whether everything was taken.
  result.ok = true;
  return result;
}

// Where the text comes from: a file from a position, or bytes in memory.
struct DesktopSource {
  // When set, the text comes from the file and bytes is left empty; null selects the bytes.
  std::FILE* file = nullptr;
  long start = 0;
  std::string_view bytes;
};

DesktopFileResult ReadDesktop(const DesktopSource& source, DesktopSink& sink,
                              const DesktopReadOptions& options) {
  // Returns to the same start on each call, which is what lets a strict import read the file
  // twice. The lines and the reader are new each time, so counts and section state start afresh.
  if (source.file != nullptr && std::fseek(source.file, source.start, SEEK_SET) != 0) {
    DesktopFileResult result;
    result.message = "the file cannot be read: " + SystemErrorText(errno);
    return result;
  }
  DesktopLines lines(source.file, source.bytes);
  DesktopReader reader(lines, sink, options);
  return reader.ReadAll();
}

// In strict mode the text is read twice: checked first, then written.
DesktopFileResult ApplyDesktop(const DesktopSource& source, const DesktopReadOptions& options) {
  if (options.strict) {
    CheckOnly check;
    // Uses the same strict options, so the first skipped line makes ok false and returns before
    // anything is written. A registry failure in the second reading can still leave part of the
    // file applied.
    DesktopFileResult checked = ReadDesktop(source, check, options);
    if (!checked.ok) return checked;
  }
  ApplyToRegistry sink;
  return ReadDesktop(source, sink, options);
}

}  // namespace

// Outside strict mode onSkipped is still called, and the counts are of the keys and values the
// text asks for, though nothing is written.
DesktopFileResult CheckDesktopRegistryText(std::string_view bytes,
                                           const DesktopReadOptions& options) {
  CheckOnly sink;
  return ReadDesktop({nullptr, 0, bytes}, sink, options);
}

DesktopFileResult ApplyDesktopRegistryText(std::string_view bytes,
                                           const DesktopReadOptions& options) {
  return ApplyDesktop({nullptr, 0, bytes}, options);
}

DesktopFileResult ImportDesktopRegistryStream(std::FILE* file, const DesktopReadOptions& options) {
  // Reading begins where the stream stands, not at the file's beginning. A stream that cannot seek
  // gives -1. The caller keeps ownership: the stream is not closed here.
  const long start = std::ftell(file);
  if (start < 0 && options.strict) {
    // Strict reading goes over the file twice.
    DesktopFileResult result;
    result.message = "the file cannot be read: " + SystemErrorText(errno);
    return result;
  }
  DesktopSource source{file, start < 0 ? 0 : start, {}};
  if (start < 0) {
    // Read once from where it stands (a pipe).
    ApplyToRegistry sink;
    // Builds the reader directly instead of through ReadDesktop, whose fseek would fail on such a
    // stream.
    DesktopLines lines(file, {});
    DesktopReader reader(lines, sink, options);
    return reader.ReadAll();
  }
  return ApplyDesktop(source, options);
}

DesktopFileResult ImportDesktopRegistryFile(const std::string& fileName,
                                            const DesktopReadOptions& options) {
  // Binary mode, so that the byte-order mark, the zero bytes of UTF-16 and the line ends reach
  // DesktopLines unchanged.
  std::FILE* file = std::fopen(fileName.c_str(), "rb");
  if (file == nullptr) {
    DesktopFileResult result;
    result.message = "the file " + fileName + " cannot be read";
    return result;
  }
  DesktopFileResult result = ImportDesktopRegistryStream(file, options);
  std::fclose(file);
  // Must match the opening words of the read errors built in ReadAll, ReadDesktop and
  // ImportDesktopRegistryStream, which do not know the file's name. Changing the wording there
  // alone would lose the name from the message.
  const std::string unnamed = "the file cannot be read";
  if (!result.ok && result.message.compare(0, unnamed.size(), unnamed) == 0) {
    // Inserts after the 9 characters of "the file ", so a failure on a.reg reads "the file a.reg
    // cannot be read: ...".
    result.message.insert(std::string("the file ").size(), fileName + " ");
  }
  return result;
}
