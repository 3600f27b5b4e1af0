#include "regfile/engine/reg_file_kind.h"

#include <vector>

#include "common/engine/full_key_path.h"
#include "common/engine/root_keys.h"

namespace {

// The start of a line is all that tells its kind.
constexpr std::size_t kLineKept = 1u << 16;

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

std::string_view WithoutBlanks(std::string_view line) {
  std::size_t at = 0;
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  return line.substr(at);
}

bool IsBlankByte(char c) {
  return c == ' ' || c == '\t';
}

std::size_t SkipBlanks(std::string_view line, std::size_t at) {
  while (at < line.size() && IsBlankByte(line[at])) ++at;
  return at;
}

// After a name ending before at: blanks, '=', blanks and a type name as the
// device writes them ("REG_SZ:", "REG_TYPE_11:").
bool DeviceTypeAt(std::string_view line, std::size_t at) {
  at = SkipBlanks(line, at);
  if (at >= line.size() || line[at] != '=') return false;
  at = SkipBlanks(line, at + 1);
  if (line.substr(at, 4) != "REG_") return false;
  at += 4;
  const std::size_t letters = at;
  while (at < line.size() && ((line[at] >= 'A' && line[at] <= 'Z') ||
                              (line[at] >= '0' && line[at] <= '9') || line[at] == '_')) {
    ++at;
  }
  return at > letters && at < line.size() && line[at] == ':';
}

// A value line in the device's form. Its name is not escaped, so any
// double quote may be the one that closes it.
bool IsDeviceValueLine(std::string_view line) {
  if (line[0] == '@') return DeviceTypeAt(line, 1);
  for (std::size_t quote = line.find('"', 1); quote != std::string_view::npos;
       quote = line.find('"', quote + 1)) {
    if (DeviceTypeAt(line, quote + 1)) return true;
  }
  return false;
}

// A value line in the desktop's form: @ or a name quoted with \\ and \"
// escapes, '=', and the start of one of the desktop's data forms.
bool IsDesktopValueLine(std::string_view line) {
  std::size_t at = 1;
  if (line[0] == '"') {
    for (;; ++at) {
      if (at >= line.size()) return false;
      if (line[at] == '"') break;
      if (line[at] != '\\') continue;
      if (at + 1 >= line.size() || (line[at + 1] != '\\' && line[at + 1] != '"')) return false;
      ++at;
    }
    ++at;
  }
  at = SkipBlanks(line, at);
  if (at >= line.size() || line[at] != '=') return false;
  const std::string_view data = line.substr(SkipBlanks(line, at + 1));
  return StartsWith(data, "\"") || StartsWith(data, "dword:") || StartsWith(data, "hex:") ||
         StartsWith(data, "hex(") || StartsWith(data, "-");
}

// A [key] line that the desktop reader reads and the device reader cannot:
// a root it does not know (lower case, short) or a trailing backslash.
bool IsDesktopOnlySection(std::string_view line) {
  std::string_view path = line.substr(1);
  const std::size_t close = path.rfind(']');
  if (close == std::string_view::npos) return false;
  path = path.substr(0, close);
  const bool trailing = !path.empty() && path.back() == '\\';
  while (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  std::u16string wide;
  for (const char byte : path) wide.push_back(static_cast<unsigned char>(byte));
  HKEY root = nullptr;
  std::u16string below;
  std::string problem;
  if (!ParseFullKeyPath(wide, &root, &below, &problem)) return false;
  // The device reader compares the root's name exactly.
  const std::u16string_view rootText = std::u16string_view(wide).substr(0, wide.find(u'\\'));
  bool deviceRoot = false;
  for (const RootKey& known : RootKeys) deviceRoot = deviceRoot || rootText == known.name;
  return trailing || !deviceRoot;
}

bool IsVersion5Header(std::string_view line) {
  while (!line.empty() && IsBlankByte(line.back())) line.remove_suffix(1);
  return line == "Windows Registry Editor Version 5.00";
}

}  // namespace

void RegFileKindSniffer::Add(std::string_view bytes) {
  for (const char byte : bytes) {
    if (decided_) return;
    if (seen_ < 2) {
      first_[seen_++] = static_cast<unsigned char>(byte);
      if (seen_ == 2 && first_[0] == 0xFF && first_[1] == 0xFE) return Decide(RegFileKind::Desktop);
    }
    if (byte == '\n' || byte == '\r') {
      if (byte == '\r') sawCr_ = true;
      EndLine();
    } else if (line_.size() < kLineKept) {
      line_ += byte;
    }
  }
}

void RegFileKindSniffer::Finish() {
  if (decided_) return;
  if (!line_.empty()) EndLine();
  if (decided_) return;
  // No line decided: the desktop's line ends tell, in a file with a header
  // (a device file may begin with its first key, which the desktop refuses).
  Decide(sawCr_ && sawHeader_ ? RegFileKind::Desktop : RegFileKind::Device);
}

void RegFileKindSniffer::EndLine() {
  const std::string_view line = WithoutBlanks(line_);
  if (lines_++ == 0) {
    if (line_.find('\0') != std::string::npos || StartsWith(line, "REGEDIT")) {
      Decide(RegFileKind::Desktop);
    } else if (IsVersion5Header(line)) {
      sawHeader_ = true;
    } else if (!StartsWith(line_, "[")) {
      // No header of either format (nor a device file's first key): the
      // desktop reader refuses it.
      Decide(RegFileKind::Desktop);
    }
  } else if (StartsWith(line, "[-")) {
    Decide(RegFileKind::Desktop);
  } else if (StartsWith(line, "[")) {
    if (IsDesktopOnlySection(line)) Decide(RegFileKind::Desktop);
  } else if (StartsWith(line, "\"") || StartsWith(line, "@")) {
    const bool device = IsDeviceValueLine(line);
    const bool desktop = IsDesktopValueLine(line);
    if (device && !desktop) {
      Decide(RegFileKind::Device);
    } else if (desktop && !device) {
      Decide(RegFileKind::Desktop);
    }
  }
  line_.clear();
}

RegFileKind RegFileKindOfText(std::string_view bytes) {
  RegFileKindSniffer sniffer;
  sniffer.Add(bytes);
  sniffer.Finish();
  return sniffer.Kind();
}

bool SniffRegFileKind(std::FILE* file, RegFileKind* kind) {
  if (std::fseek(file, 0, SEEK_SET) != 0) return false;
  RegFileKindSniffer sniffer;
  std::vector<char> buffer(1 << 16);
  while (!sniffer.Decided()) {
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file);
    if (got == 0) break;
    sniffer.Add(std::string_view(buffer.data(), got));
  }
  if (std::ferror(file) != 0) return false;
  sniffer.Finish();
  *kind = sniffer.Kind();
  std::clearerr(file);
  return std::fseek(file, 0, SEEK_SET) == 0;
}
