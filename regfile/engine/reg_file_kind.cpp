#include "regfile/engine/reg_file_kind.h"

#include <vector>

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

// The kind a value line's data shows, after the first '=' that follows
// its name: "@" or a closing double quote, blanks allowed between.
bool KindOfValueLine(std::string_view line, RegFileKind* kind) {
  for (std::size_t equals = line.find('='); equals != std::string_view::npos;
       equals = line.find('=', equals + 1)) {
    std::size_t last = equals;
    while (last > 0 && (line[last - 1] == ' ' || line[last - 1] == '\t')) --last;
    const bool afterName = (line[0] == '@' && last == 1) || (last >= 2 && line[last - 1] == '"');
    if (!afterName) continue;
    const std::string_view data = WithoutBlanks(line.substr(equals + 1));
    if (StartsWith(data, "REG_")) {
      *kind = RegFileKind::Device;
      return true;
    }
    if (StartsWith(data, "\"") || StartsWith(data, "dword:") || StartsWith(data, "hex:") ||
        StartsWith(data, "hex(") || StartsWith(data, "-")) {
      *kind = RegFileKind::Desktop;
      return true;
    }
  }
  return false;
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
      EndLine();
    } else if (line_.size() < kLineKept) {
      line_ += byte;
    }
  }
}

void RegFileKindSniffer::Finish() {
  if (decided_) return;
  if (!line_.empty()) EndLine();
  decided_ = true;
}

void RegFileKindSniffer::EndLine() {
  const std::string_view line = WithoutBlanks(line_);
  if (lines_++ == 0) {
    if (line_.find('\0') != std::string::npos || StartsWith(line, "REGEDIT")) {
      Decide(RegFileKind::Desktop);
    }
  } else if (StartsWith(line, "[-")) {
    Decide(RegFileKind::Desktop);
  } else if (StartsWith(line, "\"") || StartsWith(line, "@")) {
    RegFileKind kind = RegFileKind::Device;
    if (KindOfValueLine(line, &kind)) Decide(kind);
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
