// The desktop format's reader. The file is read twice: once to check every
// line, changing nothing, and once to apply it, so that a malformed file
// leaves the registry as it was.
#include <cstdio>
#include <string>
#include <vector>

#include "common/engine/full_key_path.h"
#include "regfile/engine/desktop_format.h"

namespace {

// The value of a hexadecimal digit, or -1. (The shared HexDigitValue lives
// beside the dialogs' warnings; this reader needs no windows.)
int HexDigitValue(char16_t unit) {
  if (unit >= u'0' && unit <= u'9') return unit - u'0';
  if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
  if (unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
  return -1;
}

// What a checked line asks for; the applying pass passes it on to the store.
// Each call returns null, or what failed.
class DesktopSink {
 public:
  virtual const char* DeleteKey(HKEY root, const std::u16string& path) = 0;
  virtual const char* OpenSection(HKEY root, const std::u16string& path) = 0;
  virtual const char* SetValue(const std::u16string& name, DWORD type,
                               const std::vector<BYTE>& data) = 0;
  virtual const char* DeleteValue(const std::u16string& name) = 0;

 protected:
  ~DesktopSink() = default;
};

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
    section_.Reset();
    const LONG status = RegDeleteKeyW(root, path.c_str());
    if (status == 0 || status == ERROR_FILE_NOT_FOUND) return nullptr;
    return "the registry refused to delete the key";
  }
  const char* OpenSection(HKEY root, const std::u16string& path) override {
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

class DesktopReader {
 public:
  DesktopReader(std::u16string_view text, DesktopSink& sink) : text_(text), sink_(sink) {}

  // Reads everything after the header line.
  bool ReadAll(DesktopFileResult* result);
  int Line() const { return line_; }
  bool StoreFailed() const { return storeFailed_; }
  const std::string& Problem() const { return problem_; }

 private:
  bool AtEnd() const { return pos_ >= text_.size(); }
  char16_t Peek() const { return AtEnd() ? u'\0' : text_[pos_]; }
  void Advance() {
    if (text_[pos_] == u'\n') ++line_;
    ++pos_;
  }
  void SkipBlanks() {
    while (!AtEnd() && (Peek() == u' ' || Peek() == u'\t')) Advance();
  }
  bool AtLineEnd() const {
    if (AtEnd() || Peek() == u'\n') return true;
    return Peek() == u'\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == u'\n';
  }
  void SkipLineEnd() {
    if (!AtEnd() && Peek() == u'\r') Advance();
    if (!AtEnd() && Peek() == u'\n') Advance();
  }
  void SkipRestOfLine() {
    while (!AtLineEnd()) Advance();
    SkipLineEnd();
  }
  bool Take(std::u16string_view word) {
    if (text_.substr(pos_, word.size()) != word) return false;
    for (std::size_t i = 0; i < word.size(); ++i) Advance();
    return true;
  }
  bool Fail(std::string problem) {
    problem_ = std::move(problem);
    return false;
  }
  bool Stored(const char* failure) {
    if (failure == nullptr) return true;
    storeFailed_ = true;
    return Fail(failure);
  }

  bool ReadSection();
  bool ReadValue();
  bool ReadQuoted(std::u16string* text);
  bool ReadHexList(std::vector<BYTE>* bytes);
  bool ReadHexNumber(DWORD* number, std::size_t maxDigits);
  bool EndOfValueLine();

  std::u16string_view text_;
  DesktopSink& sink_;
  std::size_t pos_ = 0;
  int line_ = 1;
  std::string problem_;
  bool storeFailed_ = false;
  enum class Section { None, Open, Deleted } section_ = Section::None;
  std::u16string name_;
  std::u16string string_;
  std::vector<BYTE> data_;
  std::size_t keys_ = 0;
  std::size_t values_ = 0;
};

bool DesktopReader::ReadQuoted(std::u16string* text) {
  text->clear();
  const int startLine = line_;
  Advance();  // the opening quote
  while (!AtEnd()) {
    const char16_t unit = Peek();
    Advance();
    if (unit == u'"') return true;
    if (unit == u'\\') {
      if (AtEnd() || (Peek() != u'\\' && Peek() != u'"')) {
        return Fail("only \\\\ and \\\" may follow a backslash inside quotes");
      }
      text->push_back(Peek());
      Advance();
    } else {
      text->push_back(unit);
    }
  }
  line_ = startLine;
  return Fail("a quoted text has no closing quote");
}

bool DesktopReader::ReadHexNumber(DWORD* number, std::size_t maxDigits) {
  std::size_t digits = 0;
  DWORD result = 0;
  while (!AtEnd() && HexDigitValue(Peek()) >= 0) {
    if (++digits > maxDigits) return Fail("a hexadecimal number has too many digits");
    result = result * 16 + static_cast<DWORD>(HexDigitValue(Peek()));
    Advance();
  }
  if (digits == 0) return Fail("a hexadecimal number is missing");
  *number = result;
  return true;
}

bool DesktopReader::ReadHexList(std::vector<BYTE>* bytes) {
  bytes->clear();
  while (true) {
    SkipBlanks();
    if (AtLineEnd()) return true;
    if (Peek() == u'\\') {
      Advance();
      SkipBlanks();
      if (!AtLineEnd() || AtEnd()) return Fail("a backslash must end its line and be followed by one");
      SkipLineEnd();
      continue;
    }
    if (Peek() == u';') return true;
    const int high = HexDigitValue(Peek());
    const int low = pos_ + 1 < text_.size() ? HexDigitValue(text_[pos_ + 1]) : -1;
    if (high < 0 || low < 0) return Fail("bytes are written as two hexadecimal digits each");
    Advance();
    Advance();
    if (bytes->size() >= kMaxValueDataBytes) return Fail("the value's data is too long");
    bytes->push_back(static_cast<BYTE>(high * 16 + low));
    SkipBlanks();
    if (Peek() == u',') {
      Advance();
    } else if (!AtLineEnd() && Peek() != u'\\' && Peek() != u';') {
      return Fail("bytes are separated by commas");
    }
  }
}

bool DesktopReader::EndOfValueLine() {
  SkipBlanks();
  if (Peek() == u';') {
    while (!AtLineEnd()) Advance();
  }
  if (!AtLineEnd()) return Fail("unexpected text after the value");
  SkipLineEnd();
  return true;
}

bool DesktopReader::ReadSection() {
  Advance();  // '['
  const bool deleting = Take(u"-");
  const std::size_t start = pos_;
  while (!AtLineEnd()) Advance();
  std::size_t end = pos_;
  while (end > start && (text_[end - 1] == u' ' || text_[end - 1] == u'\t')) --end;
  if (end == start || text_[end - 1] != u']') return Fail("a section line must end with ]");
  HKEY root = nullptr;
  std::u16string path;
  std::string problem;
  if (!ParseFullKeyPath(text_.substr(start, end - 1 - start), &root, &path, &problem)) {
    return Fail(problem);
  }
  if (deleting && path.empty()) return Fail("a root key cannot be deleted");
  SkipLineEnd();
  ++keys_;
  if (deleting) {
    section_ = Section::Deleted;
    return Stored(sink_.DeleteKey(root, path));
  }
  section_ = Section::Open;
  return Stored(sink_.OpenSection(root, path));
}

bool DesktopReader::ReadValue() {
  if (section_ == Section::None) return Fail("a value line stands before the first [key] line");
  if (section_ == Section::Deleted) return Fail("a value line stands below a [-key] line");
  if (Peek() == u'@') {
    Advance();
    name_.clear();
  } else if (!ReadQuoted(&name_)) {
    return false;
  }
  if (name_.size() > kMaxValueNameUnits) return Fail("the value's name is too long");
  SkipBlanks();
  if (!Take(u"=")) return Fail("an equals sign must follow the value's name");
  SkipBlanks();
  ++values_;
  if (Take(u"-")) {
    return EndOfValueLine() && Stored(sink_.DeleteValue(name_));
  }
  DWORD type = REG_SZ;
  if (Peek() == u'"') {
    if (!ReadQuoted(&string_)) return false;
    if (string_.size() >= kMaxValueDataBytes / 2) return Fail("the value's data is too long");
    data_.clear();
    for (char16_t unit : string_) {
      data_.push_back(static_cast<BYTE>(unit & 0xFF));
      data_.push_back(static_cast<BYTE>(unit >> 8));
    }
    data_.push_back(0);
    data_.push_back(0);
  } else if (Take(u"dword:")) {
    DWORD number = 0;
    if (!ReadHexNumber(&number, 8)) return false;
    type = REG_DWORD;
    data_ = {static_cast<BYTE>(number), static_cast<BYTE>(number >> 8),
             static_cast<BYTE>(number >> 16), static_cast<BYTE>(number >> 24)};
  } else if (Take(u"hex:")) {
    type = REG_BINARY;
    if (!ReadHexList(&data_)) return false;
  } else if (Take(u"hex(")) {
    if (!ReadHexNumber(&type, 8)) return false;
    if (!Take(u"):")) return Fail("hex(N) must be followed by a colon");
    if (!ReadHexList(&data_)) return false;
  } else {
    return Fail("the value's data must be \"text\", dword:, hex:, hex(N): or -");
  }
  return EndOfValueLine() && Stored(sink_.SetValue(name_, type, data_));
}

bool DesktopReader::ReadAll(DesktopFileResult* result) {
  while (true) {
    SkipBlanks();
    if (AtEnd()) break;
    bool ok = true;
    switch (Peek()) {
      case u'\r':
      case u'\n':
        if (!AtLineEnd()) return Fail("a carriage return stands alone");
        SkipLineEnd();
        break;
      case u';':
        SkipRestOfLine();
        break;
      case u'[':
        ok = ReadSection();
        break;
      case u'"':
      case u'@':
        ok = ReadValue();
        break;
      default:
        ok = Fail("a line must be a [key] section, a value, a comment or empty");
    }
    if (!ok) return false;
  }
  result->ok = true;
  result->keys = keys_;
  result->values = values_;
  return true;
}

// Turns a file's bytes, given in pieces, into UTF-16 units: after a
// byte-order mark, little-endian pairs; without one, each byte a unit.
class DesktopTextDecoder {
 public:
  explicit DesktopTextDecoder(std::u16string* text) : text_(text) { text_->clear(); }

  void Add(std::string_view bytes) {
    if (mode_ != Mode::Undecided) return AddDecided(bytes);
    pending_.append(bytes);
    if (pending_.size() < 2) return;
    Decide();
  }

  // Checks the header's line; *body is where its line feed is.
  bool Finish(std::size_t* body, std::string* problem) {
    if (mode_ == Mode::Undecided) Decide();
    if (hasOddByte_) {
      *problem = "the file ends in the middle of a UTF-16 character";
      return false;
    }
    const std::u16string_view header =
        mode_ == Mode::Utf16 ? u"Windows Registry Editor Version 5.00" : u"REGEDIT4";
    const std::u16string& text = *text_;
    std::size_t end = text.find(u'\n');
    if (end == std::u16string::npos) end = text.size();
    std::size_t headerEnd = end;
    while (headerEnd > 0 && (text[headerEnd - 1] == u'\r' || text[headerEnd - 1] == u' ')) {
      --headerEnd;
    }
    if (std::u16string_view(text).substr(0, headerEnd) != header) {
      *problem = mode_ == Mode::Bytes
                     ? "line 1: the header must be REGEDIT4"
                     : "line 1: the header must be Windows Registry Editor Version 5.00";
      return false;
    }
    // The header's line stays as an empty line, so that line numbers count it.
    *body = end;
    return true;
  }

 private:
  enum class Mode { Undecided, Utf16, Bytes };

  void Decide() {
    const bool mark = pending_.size() >= 2 && static_cast<BYTE>(pending_[0]) == 0xFF &&
                      static_cast<BYTE>(pending_[1]) == 0xFE;
    mode_ = mark ? Mode::Utf16 : Mode::Bytes;
    const std::string first = std::move(pending_);
    pending_.clear();
    AddDecided(std::string_view(first).substr(mark ? 2 : 0));
  }

  void AddDecided(std::string_view bytes) {
    if (mode_ == Mode::Bytes) {
      for (const char byte : bytes) text_->push_back(static_cast<BYTE>(byte));
      return;
    }
    std::size_t i = 0;
    if (hasOddByte_ && !bytes.empty()) {
      text_->push_back(static_cast<char16_t>(oddByte_ | (static_cast<BYTE>(bytes[0]) << 8)));
      hasOddByte_ = false;
      i = 1;
    }
    for (; i + 1 < bytes.size(); i += 2) {
      text_->push_back(static_cast<char16_t>(static_cast<BYTE>(bytes[i]) |
                                             (static_cast<BYTE>(bytes[i + 1]) << 8)));
    }
    if (i < bytes.size()) {
      oddByte_ = static_cast<BYTE>(bytes[i]);
      hasOddByte_ = true;
    }
  }

  std::u16string* text_;
  Mode mode_ = Mode::Undecided;
  std::string pending_;  // the first bytes, until they tell the mode
  BYTE oddByte_ = 0;
  bool hasOddByte_ = false;
};

// The file's text as UTF-16 units, its header line checked; *body is where
// the header's line feed is.
bool DecodeDesktopText(std::string_view bytes, std::u16string* text, std::size_t* body,
                       std::string* problem) {
  DesktopTextDecoder decoder(text);
  text->reserve(bytes.size());
  decoder.Add(bytes);
  return decoder.Finish(body, problem);
}

// Decodes the file piece by piece, so that its bytes are never held whole
// beside its text. False with an empty problem when it cannot be read.
bool DecodeDesktopFile(const std::string& fileName, std::u16string* text, std::size_t* body,
                       std::string* problem) {
  std::FILE* file = std::fopen(fileName.c_str(), "rb");
  if (file == nullptr) return false;
  DesktopTextDecoder decoder(text);
  if (std::fseek(file, 0, SEEK_END) == 0) {
    const long size = std::ftell(file);
    if (size > 0) text->reserve(static_cast<std::size_t>(size));
    std::rewind(file);
  }
  std::vector<char> buffer(1 << 16);
  std::size_t got = 0;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) {
    decoder.Add(std::string_view(buffer.data(), got));
  }
  const bool read = std::ferror(file) == 0;
  std::fclose(file);
  return read && decoder.Finish(body, problem);
}

// Reads the text after the header into sink.
DesktopFileResult ReadDesktopBody(std::u16string_view body, DesktopSink& sink) {
  DesktopFileResult result;
  DesktopReader reader(body, sink);
  if (!reader.ReadAll(&result)) {
    result.message = "line " + std::to_string(reader.Line()) + ": " + reader.Problem();
    result.storeFailed = reader.StoreFailed();
  }
  return result;
}

// Reads the decoded text twice: checked first, then written.
DesktopFileResult ApplyDesktopBody(std::u16string_view body) {
  CheckOnly check;
  DesktopFileResult checked = ReadDesktopBody(body, check);
  if (!checked.ok) return checked;
  ApplyToRegistry sink;
  return ReadDesktopBody(body, sink);
}

}  // namespace

bool IsDesktopRegistryText(std::string_view firstBytes) {
  if (firstBytes.size() >= 2 && static_cast<BYTE>(firstBytes[0]) == 0xFF &&
      static_cast<BYTE>(firstBytes[1]) == 0xFE) {
    return true;
  }
  return firstBytes.substr(0, sizeof kDesktopHeader4 - 1) == kDesktopHeader4;
}

bool IsDesktopRegistryFile(const std::string& fileName) {
  std::FILE* file = std::fopen(fileName.c_str(), "rb");
  if (file == nullptr) return false;
  char start[sizeof kDesktopHeader4 - 1];
  const std::size_t got = std::fread(start, 1, sizeof start, file);
  std::fclose(file);
  return IsDesktopRegistryText(std::string_view(start, got));
}

DesktopFileResult CheckDesktopRegistryText(std::string_view bytes) {
  DesktopFileResult result;
  std::u16string text;
  std::size_t body = 0;
  if (!DecodeDesktopText(bytes, &text, &body, &result.message)) return result;
  CheckOnly sink;
  return ReadDesktopBody(std::u16string_view(text).substr(body), sink);
}

DesktopFileResult ApplyDesktopRegistryText(std::string_view bytes) {
  DesktopFileResult result;
  std::u16string text;
  std::size_t body = 0;
  if (!DecodeDesktopText(bytes, &text, &body, &result.message)) return result;
  return ApplyDesktopBody(std::u16string_view(text).substr(body));
}

DesktopFileResult ImportDesktopRegistryFile(const std::string& fileName) {
  DesktopFileResult result;
  std::u16string text;
  std::size_t body = 0;
  if (!DecodeDesktopFile(fileName, &text, &body, &result.message)) {
    if (result.message.empty()) result.message = "the file " + fileName + " cannot be read";
    return result;
  }
  return ApplyDesktopBody(std::u16string_view(text).substr(body));
}
