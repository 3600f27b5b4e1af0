/*
 * Parses JSON text by recursive descent into a tree of JsonValue. ParseJson hands the text to a
 * Reader, whose methods share one position, pos_, and move it forward as they match. Value picks
 * the form from the next character and calls itself for members and items. A false from any step
 * passes straight up and becomes nullopt, so a half-filled tree never reaches the caller.
 */
#include "tests/cli/json_reader.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/text/utf_text.h"

namespace {

class Reader {
 public:
  explicit Reader(const std::string& text) : text_(text) {}

  // Text left after the value and its blanks makes the document fail: "1 2" stops with pos_ at the
  // 2.
  bool Document(JsonValue* value) {
    if (!Value(value)) return false;
    Blanks();
    return pos_ == text_.size();
  }

 private:
  void Blanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\n' ||
                                   text_[pos_] == '\r' || text_[pos_] == '\t')) {
      ++pos_;
    }
  }
  // Moves pos_ only on a full match, so callers can try one word after another. Near the end of
  // the text the compared part is shorter than the word and simply differs.
  bool Take(const char* word) {
    const std::string w(word);
    if (text_.compare(pos_, w.size(), w) != 0) return false;
    pos_ += w.size();
    return true;
  }
  bool Hex4(unsigned* code) {
    if (pos_ + 4 > text_.size()) return false;
    *code = static_cast<unsigned>(std::strtoul(text_.substr(pos_, 4).c_str(), nullptr, 16));
    pos_ += 4;
    return true;
  }
  bool String(std::string* out) {
    if (!Take("\"")) return false;
    while (pos_ < text_.size()) {
      const char c = text_[pos_++];
      if (c == '"') return true;
      // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed, and be
      // refused as control characters.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        out->push_back(c);
        continue;
      }
      if (pos_ >= text_.size()) return false;
      const char e = text_[pos_++];
      switch (e) {
        case '"': out->push_back('"'); break;
        case '\\': out->push_back('\\'); break;
        case '/': out->push_back('/'); break;
        case 'n': out->push_back('\n'); break;
        case 'r': out->push_back('\r'); break;
        case 't': out->push_back('\t'); break;
        case 'b': out->push_back('\b'); break;
        case 'f': out->push_back('\f'); break;
        case 'u': {
          // A run of escapes, so that surrogate pairs come together.
          std::u16string units;
          unsigned code = 0;
          do {
            if (!Hex4(&code)) return false;
            units.push_back(static_cast<char16_t>(code));
          } while (Take("\\u"));
          out->append(Utf16ToUtf8(units));
          break;
        }
        default: return false;
      }
    }
    return false;
  }
  bool Value(JsonValue* value) {
    Blanks();
    if (pos_ >= text_.size()) return false;
    const char c = text_[pos_];
    if (c == '{') {
      ++pos_;
      value->kind = JsonValue::Kind::Object;
      Blanks();
      if (Take("}")) return true;
      while (true) {
        Blanks();
        std::string name;
        if (!String(&name)) return false;
        Blanks();
        if (!Take(":")) return false;
        if (!Value(&value->members[name])) return false;
        Blanks();
        if (Take("}")) return true;
        if (!Take(",")) return false;
      }
    }
    if (c == '[') {
      ++pos_;
      value->kind = JsonValue::Kind::Array;
      Blanks();
      if (Take("]")) return true;
      while (true) {
        value->items.emplace_back();
        if (!Value(&value->items.back())) return false;
        Blanks();
        if (Take("]")) return true;
        if (!Take(",")) return false;
      }
    }
    if (c == '"') {
      value->kind = JsonValue::Kind::String;
      return String(&value->text);
    }
    if (Take("true") || Take("false")) {
      value->kind = JsonValue::Kind::Bool;
      // Take has moved past the word, so its last two letters decide: "ue" for true, "se" for
      // false.
      value->boolean = text_[pos_ - 1] == 'e' && text_[pos_ - 2] == 'u';
      return true;
    }
    // The kind is left alone, since a new JsonValue starts as Null.
    if (Take("null")) return true;
    char* end = nullptr;
    value->number = std::strtod(text_.c_str() + pos_, &end);
    if (end == text_.c_str() + pos_) return false;
    value->kind = JsonValue::Kind::Number;
    pos_ = static_cast<std::size_t>(end - text_.c_str());
    return true;
  }

  const std::string& text_;
  std::size_t pos_ = 0;
};

}  // namespace

const JsonValue& JsonValue::operator[](const std::string& name) const {
  const auto found = members.find(name);
  if (found == members.end()) throw std::out_of_range("no member " + name);
  return found->second;
}

std::optional<JsonValue> ParseJson(const std::string& text) {
  JsonValue value;
  Reader reader(text);
  if (!reader.Document(&value)) return std::nullopt;
  return value;
}
