/*
 * Searches and measures resource tables in place. The lookups scan a dialog's controls in table
 * order and return pointers into that table, so the results are valid only as long as it is; no
 * match gives null or an empty list. SameText decides the matches by text and by class. BoxOf
 * turns position and size into the edges that Overlap and Contains compare.
 */
#include "tests/resources/template_queries.h"

std::string Narrow(const WCHAR* text) {
  std::string out;
  if (text == nullptr) return "(null)";
  for (; *text != 0; ++text) out += (*text < 0x80) ? static_cast<char>(*text) : '?';
  return out;
}

// Null equals only null, so a missing text differs from an empty one.
bool SameText(const WCHAR* a, const WCHAR* b) {
  if (a == nullptr || b == nullptr) return a == b;
  return std::u16string(a) == std::u16string(b);
}

const DialogControlTemplate* ControlById(const DialogTemplate& dialog, int id) {
  for (std::size_t i = 0; i < dialog.controlCount; ++i) {
    if (dialog.controls[i].id == id) return &dialog.controls[i];
  }
  return nullptr;
}

const DialogControlTemplate* ControlByText(const DialogTemplate& dialog, const WCHAR* text) {
  for (std::size_t i = 0; i < dialog.controlCount; ++i) {
    if (SameText(dialog.controls[i].text, text)) return &dialog.controls[i];
  }
  return nullptr;
}

std::vector<const DialogControlTemplate*> ControlsOfClass(const DialogTemplate& dialog,
                                                         const WCHAR* className) {
  std::vector<const DialogControlTemplate*> found;
  for (std::size_t i = 0; i < dialog.controlCount; ++i) {
    if (SameText(dialog.controls[i].className, className)) found.push_back(&dialog.controls[i]);
  }
  return found;
}

Box BoxOf(const DialogControlTemplate& control) {
  return {control.x, control.y, control.x + control.cx, control.y + control.cy};
}

// Strict comparisons let boxes touch: edges 0 to 10 and 10 to 20 do not overlap.
bool Overlap(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Contains(const Box& outer, const Box& inner) {
  return outer.left <= inner.left && inner.right <= outer.right && outer.top <= inner.top &&
         inner.bottom <= outer.bottom;
}

double EstimatedTextWidth(const WCHAR* text) {
  // These sets are tried before the capitals' range, or "I", "M" and "W" would get the general
  // 1.2. "File" gives 1.2 + 0.45 + 0.45 + 0.95 = 3.05 letters, or 12.2 units.
  const std::u16string narrow = u" .,:;!'|iljI()[]";
  const std::u16string slim = u"frt-";
  const std::u16string wide = u"mwMW%@";
  double letters = 0;
  for (const WCHAR* p = text; p != nullptr && *p != 0; ++p) {
    const WCHAR c = *p;
    if (narrow.find(c) != std::u16string::npos) {
      letters += 0.45;
    } else if (slim.find(c) != std::u16string::npos) {
      letters += 0.65;
    } else if (wide.find(c) != std::u16string::npos) {
      letters += 1.5;
    } else if (c >= u'A' && c <= u'Z') {
      letters += 1.2;
    } else {
      letters += 0.95;
    }
  }
  return letters * 4.0;
}
