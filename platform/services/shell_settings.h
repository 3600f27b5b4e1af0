// Internal to the shell: the program's own settings (the chooser's last
// folder), kept in the user's configuration folder and never in the
// registry being edited. A settings file is lines of key=value in UTF-8,
// with backslash, line feed and carriage return escaped in values.
#pragma once

#include <QString>
#include <QStringList>

namespace shell {

// $XDG_CONFIG_HOME/hivepad/settings when XDG_CONFIG_HOME is an absolute
// path, else ~/.config/hivepad/settings; empty when neither is known.
QString SettingsFilePath();

// The value of key, or an empty string when the file or the key is absent.
QString ReadSetting(const QString& key);

// Sets key to value, keeping the other keys, and replaces the file in one
// step (a reader sees the old file or the new one, never half of one).
// False when the file cannot be written; nothing else changes then.
bool WriteSetting(const QString& key, const QString& value);

// Every value of key, in file order: a list keeps one line per entry.
QStringList ReadSettingList(const QString& key);
// Replaces every line of key with one line per value (none: the key goes),
// in one step as WriteSetting does.
bool WriteSettingList(const QString& key, const QStringList& values);

}  // namespace shell
