/*
 * Cuts a byte stream into lines and turns them into section and value events. ParseRegText builds
 * a Parser on the caller's ByteReader; its Run looks at the first character of line_ and hands
 * over to OnSection or OnValue. A value's end shows only in what follows it, so OnValue reads
 * ahead and leaves the next line in line_ for Run to handle without another read. The views passed
 * to events point into the parser's own strings, which later lines overwrite, so they hold only
 * until the event returns.
 */
#include "regfile/engine/reg_text_reader.h"

#include <cstring>

#include "regfile/engine/reg_text_format.h"

namespace {

constexpr std::size_t kFileBufferBytes = 1u << 16;
constexpr std::size_t kMaxTypeNameBytes = 32;

// The equals sign that ends a value line's name: the first one after the
// name's closing double quote (blanks between them allowed), or after "@".
std::size_t NameEnd(std::string_view line) {
  // An equals sign inside the name is passed over because no quote stands before it: in "a=b" =
  // REG_SZ: x the one at index 2 follows the a, and the one at index 6 is returned. Requiring last
  // >= 2 keeps a single quote from both opening and closing the name.
  for (std::size_t equals = line.find('='); equals != std::string_view::npos;
       equals = line.find('=', equals + 1)) {
    std::size_t last = equals;
    while (last > 0 && line[last - 1] == ' ') --last;
    if (last == 0) continue;
    if (line[0] == '@' && last == 1) return equals;
    if (line[0] == '"' && last >= 2 && line[last - 1] == '"') return equals;
  }
  return std::string_view::npos;
}

class Parser {
 public:
  Parser(ByteReader& input, RegTextEvents& events) : input_(input), events_(events) {}
  bool Run();

 private:
  // Reads the next line into line_; false at the end of the input.
  bool Next() {
    if (!input_.ReadLine(&line_, kMaxLineBytes, &lineCut_)) return false;
    ++lineNumber_;
    return true;
  }
  bool OnSection();
  // Reads the value that begins in line_ and the lines that continue it;
  // *more tells whether line_ then holds the line after them.
  bool OnValue(bool* more);
  void AppendData(std::string_view text);

  ByteReader& input_;
  RegTextEvents& events_;
  std::string line_;
  bool lineCut_ = false;
  long lineNumber_ = 0;
  // The value being read.
  std::string name_;
  std::string typeName_;
  std::string data_;
  bool byteList_ = false;
  bool dataCut_ = false;
};

bool Parser::Run() {
  bool inValues = false;
  bool haveLine = Next();
  while (haveLine) {
    if (!line_.empty() && line_[0] == '[') {
      if (!OnSection()) return false;
      inValues = true;
      haveLine = Next();
    } else if (inValues && line_.empty()) {
      haveLine = Next();
    } else if (inValues && (line_[0] == '"' || line_[0] == '@')) {
      if (!OnValue(&haveLine)) return false;
    } else {
      // The header, "Error" lines and whatever else is no value end the
      // values of the section.
      inValues = false;
      haveLine = Next();
    }
  }
  // The end of the input and a read error both end the loop, and only this tells them apart;
  // events sent before the error are not taken back.
  return !input_.Failed();
}

bool Parser::OnSection() {
  std::string_view text(line_);
  const std::size_t close = text.rfind(']');
  // The last "]": a key name may hold one.
  text = close == std::string_view::npos ? text.substr(1) : text.substr(1, close - 1);
  // Both "[]" and a lone "[" arrive here.
  if (text.empty()) {
    events_.EmptySection();
    return true;
  }
  const std::size_t backslash = text.find('\\');
  const std::string_view root = text.substr(0, backslash);
  const std::string_view path =
      backslash == std::string_view::npos ? std::string_view() : text.substr(backslash + 1);
  return events_.Section(root, path, lineNumber_, lineCut_);
}

void Parser::AppendData(std::string_view text) {
  if (dataCut_) return;
  if (byteList_) {
    for (const char c : text) {
      // Separators are dropped before the limit is checked, so only what is kept counts: "01,\"
      // and an indented "02" on the next line become 0102.
      if (c == ',' || c == ' ' || c == '\\') continue;
      if (data_.size() >= kMaxDataTextBytes) {
        dataCut_ = true;
        return;
      }
      data_ += c;
    }
    return;
  }
  if (data_.size() + text.size() > kMaxDataTextBytes) {
    dataCut_ = true;
    return;
  }
  data_.append(text);
}

bool Parser::OnValue(bool* more) {
  ParsedValue value;
  value.line = lineNumber_;
  name_.clear();
  typeName_.clear();
  data_.clear();
  // A cut first line may have lost part of the name or the data, so the value starts out as cut.
  dataCut_ = lineCut_;
  byteList_ = false;
  const std::string_view line(line_);
  const std::size_t equals = NameEnd(line);
  if (equals == std::string_view::npos) {
    value.malformed = true;
  } else {
    if (line[0] == '"') {
      const std::string_view raw = line.substr(0, equals);
      const std::size_t last = raw.rfind('"');
      name_.assign(raw.substr(1, last - 1));
    }
    const std::string_view rest = line.substr(equals + 1);
    const std::size_t colon = rest.find(':');
    for (const char c : rest.substr(0, colon)) {
      if (c == ' ') continue;
      if (typeName_.size() >= kMaxTypeNameBytes) break;
      typeName_ += c;
    }
    byteList_ = IsByteListType(typeName_);
    if (colon != std::string_view::npos) {
      std::string_view data = rest.substr(colon + 1);
      if (!data.empty() && data[0] == ' ') data.remove_prefix(1);
      AppendData(data);
    }
  }
  // The lines that continue the value.
  *more = false;
  while (Next()) {
    if (line_.empty()) {
      *more = Next();
      break;
    }
    if (line_[0] == '"' || line_[0] == '@' || line_[0] == '[') {
      *more = true;
      break;
    }
    if (lineCut_) dataCut_ = true;
    AppendData(line_);
  }
  value.name = name_;
  value.typeName = typeName_;
  value.dataText = data_;
  value.cut = dataCut_;
  return events_.Value(value);
}

}  // namespace

ByteReader::ByteReader(const unsigned char* data, std::size_t size)
    : next_(data), end_(data + size) {}

ByteReader::ByteReader(std::FILE* file) : file_(file) { buffer_.resize(kFileBufferBytes); }

bool ByteReader::Refill() {
  // Memory input has no file, so its end is final; after a read error the file is not tried again.
  if (file_ == nullptr || failed_) return false;
  const std::size_t got = std::fread(buffer_.data(), 1, buffer_.size(), file_);
  if (got == 0) {
    if (std::ferror(file_)) failed_ = true;
    return false;
  }
  next_ = reinterpret_cast<const unsigned char*>(buffer_.data());
  end_ = next_ + got;
  return true;
}

bool ByteReader::ReadLine(std::string* line, std::size_t maxBytes, bool* cut) {
  line->clear();
  *cut = false;
  bool readAny = false;
  for (;;) {
    // A last line without a line feed is still returned, while input that ends in a line feed
    // gives no extra empty line.
    if (next_ == end_ && !Refill()) return readAny;
    readAny = true;
    const std::size_t available = static_cast<std::size_t>(end_ - next_);
    const void* found = std::memchr(next_, '\n', available);
    const std::size_t take =
        found == nullptr ? available
                         : static_cast<std::size_t>(static_cast<const unsigned char*>(found) - next_);
    const std::size_t room = maxBytes > line->size() ? maxBytes - line->size() : 0;
    if (take > room) *cut = true;
    line->append(reinterpret_cast<const char*>(next_), take < room ? take : room);
    // Passes over all of take, even what did not fit, so that the next call begins at a real line
    // start.
    next_ += take;
    if (found != nullptr) {
      ++next_;  // the line feed
      // Looked for in line rather than in the buffer, as the carriage return may have come with
      // the previous refill.
      if (!line->empty() && line->back() == '\r') line->pop_back();
      return true;
    }
  }
}

bool ParseRegText(ByteReader& input, RegTextEvents& events) {
  Parser parser(input, events);
  return parser.Run();
}

bool IsByteListType(std::string_view typeName) {
  // For a name shorter than the prefix substr returns what there is, so the comparison fails
  // instead of throwing.
  return typeName == "REG_BINARY" || typeName.substr(0, kOtherTypePrefix.size()) == kOtherTypePrefix;
}
