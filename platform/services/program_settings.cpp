/*
 * Converts between std::u16string and QString and passes each call on to the shell's settings
 * functions. It keeps no state of its own, so nothing is cached between calls.
 */
#include "platform/settings.h"

#include "platform/services/shell_settings.h"

namespace {

QString ToText(const std::u16string& value) { return QString::fromStdU16String(value); }

std::u16string FromText(const QString& text) { return text.toStdU16String(); }

}  // namespace

std::u16string ReadProgramSetting(const char* key) {
  // Keys are taken as Latin-1, one character per byte, here and in the other three functions, so
  // the same key text finds what was written under it.
  return FromText(shell::ReadSetting(QString::fromLatin1(key)));
}

bool WriteProgramSetting(const char* key, const std::u16string& value) {
  return shell::WriteSetting(QString::fromLatin1(key), ToText(value));
}

std::vector<std::u16string> ReadProgramSettingList(const char* key) {
  std::vector<std::u16string> values;
  for (const QString& value : shell::ReadSettingList(QString::fromLatin1(key))) {
    values.push_back(FromText(value));
  }
  return values;
}

bool WriteProgramSettingList(const char* key, const std::vector<std::u16string>& values) {
  QStringList texts;
  for (const std::u16string& value : values) texts.append(ToText(value));
  return shell::WriteSettingList(QString::fromLatin1(key), texts);
}
