// Internal to the shell: the device's own file chooser behind
// GetOpenFileNameW and GetSaveFileNameW: a modal window that fills the
// screen below the navigation bar, with the dialog's title there and the
// soft keys Done and Cancel.
#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <vector>

#include "platform/win_types.h"

namespace shell {

inline const char16_t* const kFileChooserClassName = u"HivepadFileChooser";

class FileChooserWidget;

struct FileType {
  QString description;   // shown as it is
  QStringList patterns;  // such as *.reg
};

struct ChooserRequest {
  bool save = false;
  QString title;
  std::vector<FileType> types;  // may be empty: every file is listed
  int type = 0;                 // the type shown first
  QString startFolder;          // where it opens; the home folder when unreadable
  QString startName;            // put into the name field
  DWORD flags = 0;              // OFN_* flags
  QString defaultExtension;     // added to a typed name without one
  std::size_t maxPathUnits = 0; // room for the path and its terminator
  HWND owner = nullptr;
};

struct ChooserResult {
  bool chosen = false;
  QString path;  // absolute
  int type = 0;  // the type shown when the file was chosen
};

// Runs the chooser until a file is chosen or it is cancelled. For the
// scripted user an answer queued while it is open (QueueFileDialogAnswer)
// ends it as that answer, exactly as given.
ChooserResult RunFileChooser(const ChooserRequest& request);

// The path a typed name stands for: ~ is the home folder, a relative name
// lies in folder; the result is cleaned of . and .. components.
QString ResolveTypedName(const QString& folder, const QString& typed);

// name with "." and extension added when extension is not empty, the name
// has none and no file (or link) of that very name exists.
QString WithDefaultExtension(const QString& path, const QString& extension);

// Forgets the folder of the last file chosen in this run (a new test).
void ForgetLastChosenFolder();

// The chooser's widget, or null when window is no open chooser.
FileChooserWidget* ChooserWidget(HWND window);

}  // namespace shell
