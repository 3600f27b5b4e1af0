// Lists in the settings file: the items joined by line feeds, each with its
// own backslashes and line feeds escaped first, so any text survives.
#include "platform/program_settings.h"

#include <QString>

#include "platform/services/shell_settings.h"

namespace {

QString Escaped(const std::u16string& item) {
  QString out;
  for (const char16_t unit : item) {
    if (unit == u'\\') {
      out += QStringLiteral("\\\\");
    } else if (unit == u'\n') {
      out += QStringLiteral("\\n");
    } else {
      out += QChar(unit);
    }
  }
  return out;
}

}  // namespace

std::vector<std::u16string> ReadSettingList(const char* key) {
  const QString text = shell::ReadSetting(QString::fromUtf8(key));
  std::vector<std::u16string> items;
  if (text.isEmpty()) return items;
  std::u16string item;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i].unicode();
    if (unit == u'\n') {
      items.push_back(item);
      item.clear();
    } else if (unit == u'\\' && i + 1 < text.size()) {
      const char16_t next = text[++i].unicode();
      item += next == u'n' ? u'\n' : next;
    } else {
      item += unit;
    }
  }
  items.push_back(item);
  return items;
}

bool WriteSettingList(const char* key, const std::vector<std::u16string>& items) {
  QString text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += QChar(u'\n');
    text += Escaped(items[i]);
  }
  return shell::WriteSetting(QString::fromUtf8(key), text);
}
