/*
 * Converts line ends between fields and callers and strips prefix characters from labels, each
 * time on a copy.
 */
#include "platform/shell/control_text.h"

namespace shell {

QString FromCrLf(const QString& text) {
  QString lines = text;
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // A CR without LF is dropped, not made a line: "a\r\nb\rc" becomes "a\nbc".
  lines.remove(QChar('\r'));
  return lines;
}

QString ToCrLf(const QString& text) {
  QString lines = text;
  lines.replace(QChar(QChar::ParagraphSeparator), QChar('\n'));
  lines.replace(QChar('\n'), QStringLiteral("\r\n"));
  return lines;
}

QString WithoutPrefixes(const QString& text) {
  QString shown;
  shown.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QChar('&')) {
      // Skips the second "&" of a pair, so "A && &B" gives "A & B". A lone "&" at the end
      // vanishes.
      if (i + 1 < text.size() && text[i + 1] == QChar('&')) {
        shown += QChar('&');
        ++i;
      }
      continue;
    }
    shown += text[i];
  }
  return shown;
}

}  // namespace shell
