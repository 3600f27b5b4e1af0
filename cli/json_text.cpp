/*
 * Writes text as a quoted JSON string by copying ordinary runs whole and escaping single units
 * between them. The work is done on UTF-16, where a lone surrogate can still be seen; the UTF-8
 * overload converts its text and hands it on.
 */
#include "cli/json_text.h"

#include <cstdio>

#include "platform/text/utf_text.h"

namespace {

void AppendEscape(char16_t unit, std::string* out) {
  char escape[8];
  std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(unit));
  out->append(escape);
}

// A high surrogate needs a low one right after it, a low one a high one right before it.
bool IsLoneSurrogate(std::u16string_view text, std::size_t i) {
  const char16_t unit = text[i];
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    return !(i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF);
  }
  if (unit >= 0xDC00 && unit <= 0xDFFF) {
    return !(i > 0 && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF);
  }
  return false;
}

}  // namespace

std::string JsonString(std::u16string_view text) {
  std::string out = "\"";
  std::size_t runStart = 0;
  auto flush = [&](std::size_t end) {
    out.append(Utf16ToUtf8(text.substr(runStart, end - runStart)));
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    const bool special = unit == u'"' || unit == u'\\' || unit < 0x20 || IsLoneSurrogate(text, i);
    if (!special) continue;
    // Copies the run before this unit; the next run starts behind it, so the unit itself appears
    // only as its escape.
    flush(i);
    runStart = i + 1;
    switch (unit) {
      case u'"': out.append("\\\""); break;
      case u'\\': out.append("\\\\"); break;
      case u'\n': out.append("\\n"); break;
      case u'\r': out.append("\\r"); break;
      case u'\t': out.append("\\t"); break;
      default: AppendEscape(unit, &out);
    }
  }
  flush(text.size());
  out.push_back('"');
  return out;
}

std::string JsonString(std::string_view utf8Text) {
  std::u16string text;
  // Invalid UTF-8 still gives valid JSON: each byte becomes the unit of the same number, e.g. 0xE9
  // becomes U+00E9. The unsigned cast prevents 0xFFE9 where char is signed.
  if (!Utf8ToUtf16(utf8Text, &text)) {
    text.clear();
    for (char byte : utf8Text) text.push_back(static_cast<unsigned char>(byte));
  }
  return JsonString(text);
}
