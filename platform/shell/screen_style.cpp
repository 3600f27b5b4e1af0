/*
 * Builds the shell's fonts and the style sheet of its popup menus.
 */
#include "platform/shell/screen_style.h"

#include <QString>

namespace shell {

QFont SansFont(int pixelSize, bool bold) {
  QFont font(QStringLiteral("Sans Serif"));
  // The hint lets Qt choose another sans face where no family has that name.
  font.setStyleHint(QFont::SansSerif);
  // A point size would change with the desktop's dots per inch; a pixel size keeps the text in
  // step with layouts given in pixels.
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

QFont ChromeFont(bool bold) { return SansFont(13, bold); }

QString PopupMenuStyleSheet() {
  return QStringLiteral(
      "QMenu { background: #ffffff; border: 1px solid #9aa5b1; padding: 3px 0; }"
      "QMenu::item { padding: 5px 22px 5px 14px; color: #1d2b3a; }"
      "QMenu::item:selected { background: #3a7bd5; color: #ffffff; }"
      "QMenu::item:disabled { color: #a3acb6; background: transparent; }"
      "QMenu::separator { height: 1px; background: #d5dbe1; margin: 3px 8px; }"
      "QMenu::right-arrow { width: 8px; height: 8px; }");
}

}  // namespace shell
