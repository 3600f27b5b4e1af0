// The program's own settings (recent Go To paths and the like), kept in the
// user's configuration folder beside the file chooser's last folder, never
// in the registry being edited. The file is read whole and replaced in one
// step at every write.
#pragma once

#include <string>
#include <vector>

// The list kept under key, in the order it was written; empty when the
// file or the key is absent or cannot be read.
std::vector<std::u16string> ReadSettingList(const char* key);

// Keeps items under key (any text, line breaks included), leaving the other
// settings as they are. False when the settings file cannot be written.
bool WriteSettingList(const char* key, const std::vector<std::u16string>& items);
