// The program's own settings (favorites, the last key, the file chooser's
// last folder): a small file in the user's configuration folder, never the
// registry being edited. Each call reads or replaces the whole file.
#pragma once

#include <string>
#include <vector>

// The value of key, or an empty string when it is not set.
std::u16string ReadProgramSetting(const char* key);
// Sets key to value; false when the settings file cannot be written.
bool WriteProgramSetting(const char* key, const std::u16string& value);

// A list kept under key, in order; empty when not set.
std::vector<std::u16string> ReadProgramSettingList(const char* key);
// Replaces the list kept under key (an empty list removes it).
bool WriteProgramSettingList(const char* key, const std::vector<std::u16string>& values);
