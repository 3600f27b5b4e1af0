/*
 * Runs a modal file chooser that fills the screen below the navigation bar. RunFileChooser builds
 * the window, its widget and its soft keys, then runs a modal loop until the shared ChooserState
 * is marked closed or the window is gone. Widget actions and window commands end in the same
 * handlers, which find the widget again through the window handle on each call. A name that is
 * accepted or double-tapped passes through Finish, which opens a folder or checks a file, and then
 * through Choose, which records the result and closes. Closing by any other route leaves that
 * result at its defaults.
 */
#include "platform/services/file_chooser.h"

#include <QDir>
#include <algorithm>
#include <QFileInfo>
#include <cstring>
#include <optional>

#include "platform/dialogs.h"
#include "platform/services/file_chooser_widget.h"
#include "platform/services/folder_listing.h"
#include "platform/shell/device_screen.h"
#include "platform/shell/menu_bar.h"
#include "platform/shell/message_queue.h"
#include "platform/shell/modal_state.h"
#include "platform/shell/user_double.h"
#include "platform/shell/window_creation.h"
#include "platform/shell/window_placement.h"
#include "platform/shell_api.h"

namespace shell {
namespace {

// What one run of the chooser knows; on RunFileChooser's stack.
struct ChooserState {
  // Borrowed from RunFileChooser's caller, who waits in that call for as long as the state exists.
  const ChooserRequest* request = nullptr;
  HWND window = nullptr;
  // Index into request->types. It is 0 when there are no types too, so it needs a range check
  // before use.
  int type = 0;
  // Set once, by Close; it ends the modal loop and makes late taps and commands do nothing.
  bool closed = false;
  // The name of the file last tapped in the list: while the name field
  // holds exactly it, it is that file's name, never a typed shorthand (a
  // file may be called ~).
  QString tappedName;
  ChooserResult result;
};

// The window record owns this data. The state is not owned, and is null from the widget's creation
// until RunFileChooser attaches it, so code reached through the window must check it.
struct ChooserData : ControlData {
  FileChooserWidget* widget = nullptr;
  ChooserState* state = nullptr;
};

// The class name check is what makes the cast valid: another class keeps a different ControlData.
// Null also covers a handle whose window is gone.
ChooserData* FindChooserData(HWND window) {
  WindowRecord* record = FindRecord(window);
  if (record == nullptr || record->className != kFileChooserClassName) return nullptr;
  return static_cast<ChooserData*>(record->data.get());
}

// Only marks and hides, so handlers further up the stack can still use the state and the widget. A
// second call does nothing.
void Close(ChooserState& state) {
  if (state.closed) return;
  state.closed = true;
  // Hidden now; destroyed when its loop ends.
  if (WindowRecord* record = FindRecord(state.window)) {
    record->style &= ~WS_VISIBLE;
    ApplyVisibility(*record);
  }
  UpdateScreenChrome();
}

void Tell(const ChooserState& state, const QString& text) {
  const std::u16string message = ToU16(text);
  const std::u16string caption = ToU16(state.request->title);
  MessageBoxW(state.window, message.c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

// With no types, the index 0 is not below the size 0, so the list comes back empty instead of
// reading past the vector.
QStringList PatternsOf(const ChooserState& state) {
  const std::vector<FileType>& types = state.request->types;
  if (state.type < 0 || static_cast<std::size_t>(state.type) >= types.size()) return {};
  return types[static_cast<std::size_t>(state.type)].patterns;
}

// Lists folder in the chooser; false (and nothing changes) when it cannot
// be read.
bool ShowFolder(ChooserState& state, const QString& folder, bool quietly) {
  ChooserData* data = FindChooserData(state.window);
  if (data == nullptr) return false;
  const QString clean = QDir::cleanPath(folder);
  // The listing is read in full before the widget is touched; that is how a failure leaves the old
  // folder on show.
  FolderListing listing = ListFolder(clean, PatternsOf(state));
  if (!listing.readable) {
    if (!quietly) {
      Tell(state, QStringLiteral("The folder \"%1\" cannot be opened: %2.")
                      .arg(clean, QString::fromLocal8Bit(std::strerror(listing.error))));
    }
    return false;
  }
  // The last argument is false only at the root, the one folder GoUp refuses to leave.
  data->widget->ShowFolder(clean, std::move(listing.entries), clean != QStringLiteral("/"));
  return true;
}

// The root already ends in a slash: "/" and "a" give "/a", while "/home" and "a" give "/home/a".
QString JoinName(const QString& folder, const QString& name) {
  return folder.endsWith(QChar('/')) ? folder + name : folder + QChar('/') + name;
}

void Choose(ChooserState& state, const QString& path) {
  state.result.chosen = true;
  state.result.path = path;
  state.result.type = state.type;
  Close(state);
}

// Whether a typed name can only mean a folder: it ends in a slash, or in
// . or .. as a last component.
bool NamesAFolder(const QString& typed) {
  // Must be given the text as typed: ResolveTypedName cleans the path, so "new/" would lose its
  // slash and pass for a file called "new".
  return typed.endsWith(QChar('/')) || typed == QStringLiteral(".") ||
         typed == QStringLiteral("..") || typed.endsWith(QStringLiteral("/.")) ||
         typed.endsWith(QStringLiteral("/.."));
}

// A name typed or tapped: a folder opens; a file is checked as the flags
// ask and chosen.
void Finish(ChooserState& state, const QString& typed) {
  ChooserData* data = FindChooserData(state.window);
  if (data == nullptr) return;
  const ChooserRequest& request = *state.request;
  // Names joined by Accept or DoubleTapped start with a slash, so they come through without "~"
  // being expanded.
  QString path = ResolveTypedName(data->widget->Folder(), typed);
  if (QFileInfo(path).isDir()) {
    // The name is cleared only once the folder is open; after a failure the text stays for
    // correcting.
    if (ShowFolder(state, path, false)) data->widget->SetName(QString());
    return;
  }
  if (NamesAFolder(typed)) {
    Tell(state, QStringLiteral("The folder \"%1\" does not exist.").arg(path));
    return;
  }
  // Added before the checks below, so that they test the path that will be returned: for "notes"
  // with extension "reg" the overwrite question is about "notes.reg".
  path = WithDefaultExtension(path, request.defaultExtension);
  const QFileInfo file(path);
  if (request.save) {
    if (!QFileInfo(file.absolutePath()).isDir()) {
      Tell(state, QStringLiteral("The folder \"%1\" does not exist.").arg(file.absolutePath()));
      return;
    }
    // Not a repeat of the first folder test: the extension may have turned the name into that of
    // an existing folder.
    if (file.isDir()) {
      Tell(state, QStringLiteral("\"%1\" is a folder.").arg(file.fileName()));
      return;
    }
  } else if (!file.exists() && (request.flags & OFN_FILEMUSTEXIST) != 0) {
    Tell(state, QStringLiteral("The file \"%1\" does not exist.").arg(file.fileName()));
    return;
  }
  // The caller's buffer takes the whole path or nothing.
  if (static_cast<std::size_t>(path.size()) + 1 > request.maxPathUnits) {
    Tell(state, QStringLiteral("The path is too long. Choose a shorter name or folder."));
    return;
  }
  // A link whose target is missing is there too: writing would go through it.
  const bool taken = file.exists() || file.isSymLink();
  if (request.save && taken && (request.flags & OFN_OVERWRITEPROMPT) != 0) {
    const std::u16string text =
        ToU16(QStringLiteral("\"%1\" already exists.\nDo you want to replace it?")
                  .arg(file.fileName()));
    const std::u16string caption = ToU16(request.title);
    // Any answer but Yes returns with the chooser still open and the name untouched.
    if (MessageBoxW(state.window, text.c_str(), caption.c_str(),
                    MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
      return;
    }
  }
  Choose(state, path);
}

void Accept(ChooserState& state) {
  ChooserData* data = FindChooserData(state.window);
  if (data == nullptr || state.closed) return;
  const QString typed = data->widget->Name();
  // Joining with the folder makes the path absolute, so a tapped file called "~" is not taken for
  // the home folder.
  if (!state.tappedName.isEmpty() && typed == state.tappedName) {
    Finish(state, JoinName(data->widget->Folder(), typed));
    return;
  }
  // Trimming only decides whether the field is blank; Finish receives the text with its spaces.
  if (!typed.trimmed().isEmpty()) {
    Finish(state, typed);
    return;
  }
  Tell(state, state.request->save ? QStringLiteral("Type a name for the file.")
                                  : QStringLiteral("Tap a file to choose it."));
}

void Tapped(ChooserState& state, int row) {
  ChooserData* data = FindChooserData(state.window);
  if (data == nullptr || state.closed) return;
  const std::vector<FolderEntry>& entries = data->widget->Entries();
  if (row < 0 || static_cast<std::size_t>(row) >= entries.size()) return;
  // Copied, because ShowFolder hands the widget a new list while the entry's name is still in use.
  const FolderEntry entry = entries[static_cast<std::size_t>(row)];
  if (entry.folder) {
    ShowFolder(state, JoinName(data->widget->Folder(), entry.name), false);
  } else {
    data->widget->SetName(entry.name);
    state.tappedName = entry.name;
  }
}

void DoubleTapped(ChooserState& state, int row) {
  ChooserData* data = FindChooserData(state.window);
  if (data == nullptr || state.closed) return;
  const std::vector<FolderEntry>& entries = data->widget->Entries();
  if (row < 0 || static_cast<std::size_t>(row) >= entries.size()) return;
  const QString name = entries[static_cast<std::size_t>(row)].name;
  data->widget->SetName(name);
  // Takes the same path as accepting a name, so a folder opens and a file still meets the length
  // and overwrite checks.
  Finish(state, JoinName(data->widget->Folder(), name));
}

void GoUp(ChooserState& state) {
  ChooserData* data = FindChooserData(state.window);
  if (data == nullptr || state.closed) return;
  const QString folder = data->widget->Folder();
  if (folder == QStringLiteral("/")) return;
  // Relies on ShowFolder storing cleaned paths: "/home/a" gives "/home", but with a trailing slash
  // it would give "/home/a" again.
  ShowFolder(state, QFileInfo(folder).absolutePath(), false);
}

LRESULT ChooserProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ChooserData* data = FindChooserData(window);
  if (data != nullptr && data->state != nullptr) {
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
      Accept(*data->state);
      return 0;
    }
    // WM_CLOSE stops here because the default handling would destroy the window; RunFileChooser
    // does that itself after its loop.
    if ((message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) || message == WM_CLOSE) {
      Close(*data->state);
      return 0;
    }
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

QWidget* CreateChooserWidget(WindowRecord& record, QWidget* parent) {
  auto data = std::make_unique<ChooserData>();
  data->widget = new FileChooserWidget(parent);
  QWidget* widget = data->widget;
  record.data = std::move(data);
  return widget;
}

const ControlClass& ChooserClass() {
  // Static, so the pointer handed over in the window request stays valid after this function
  // returns.
  static const ControlClass chooserClass{kFileChooserClassName, CreateChooserWidget, ChooserProc};
  return chooserClass;
}

// The actions keep a plain pointer to the state on RunFileChooser's stack, so they must not run
// after that function returns.
void Connect(ChooserState& state, FileChooserWidget& widget) {
  FileChooserActions actions;
  ChooserState* s = &state;
  actions.tapped = [s](int row) { Tapped(*s, row); };
  actions.doubleTapped = [s](int row) { DoubleTapped(*s, row); };
  actions.up = [s] { GoUp(*s); };
  actions.accept = [s] { Accept(*s); };
  actions.cancel = [s] { Close(*s); };
  actions.typeChosen = [s](int index) {
    // Set before listing, since ShowFolder takes its patterns from the current type.
    s->type = index;
    if (ChooserData* data = FindChooserData(s->window)) ShowFolder(*s, data->widget->Folder(), false);
  };
  widget.SetActions(std::move(actions));
}

}  // namespace

// With home "/home/u", "~/a.reg" becomes "/home/u/a.reg"; in folder "/a/b", "../x" becomes "/a/x".
// A form such as "~bob" is an ordinary name in the folder.
QString ResolveTypedName(const QString& folder, const QString& typed) {
  QString path = typed;
  if (path == QStringLiteral("~")) {
    path = QDir::homePath();
  } else if (path.startsWith(QStringLiteral("~/"))) {
    path = QDir::homePath() + path.mid(1);
  } else if (!path.startsWith(QChar('/'))) {
    path = JoinName(folder, path);
  }
  return QDir::cleanPath(path);
}

// Any dot in the last component counts as an extension, so "notes." and ".reg" stay as they are;
// dots in folder names do not matter.
QString WithDefaultExtension(const QString& path, const QString& extension) {
  if (extension.isEmpty() || path.isEmpty()) return path;
  const QFileInfo info(path);
  const QString name = info.fileName();
  if (name.isEmpty() || name.contains(QChar('.'))) return path;
  // A file that is there under the very name (one tapped in the list, a
  // device, a link) is the one meant.
  if (info.exists() || info.isSymLink()) return path;
  return path + QChar('.') + extension;
}

// Null as soon as the chooser is closed, even though its window lasts until the loop has ended.
FileChooserWidget* ChooserWidget(HWND window) {
  ChooserData* data = FindChooserData(window);
  return data != nullptr && data->state != nullptr && !data->state->closed ? data->widget : nullptr;
}

ChooserResult RunFileChooser(const ChooserRequest& request) {
  ChooserResult cancelled;
  if (!HasDeviceScreen()) return cancelled;
  HWND owner = request.owner;
  if (owner != nullptr && FindRecord(owner) == nullptr) owner = nullptr;

  WindowRequest make;
  make.className = kFileChooserClassName;
  make.text = ToU16(request.title);
  make.style = WS_POPUP | WS_CAPTION;
  make.rect = QRect(0, kNavigationBarHeight, ScreenWidth(),
                    std::max(0, ScreenHeight() - kNavigationBarHeight));
  make.parent = owner;
  make.proc = ChooserClass().proc;
  make.controlClass = &ChooserClass();
  make.fillsScreen = true;
  WindowRecord* record = MakeWindow(make);
  if (record == nullptr) return cancelled;
  const HWND chooser = record->handle;
  ChooserState state;
  state.request = &request;
  state.window = chooser;
  // With three types, 7 becomes 2 and -1 becomes 0. The empty case is kept apart because
  // std::clamp is undefined when the upper bound is below the lower.
  state.type = request.types.empty() ? 0 : std::clamp(request.type, 0, static_cast<int>(request.types.size()) - 1);
  auto* data = static_cast<ChooserData*>(record->data.get());
  // From here ChooserProc acts on OK, Cancel and close; before this they go to the default
  // procedure.
  data->state = &state;
  record->titleOk = true;
  FileChooserWidget* widget = data->widget;
  widget->SetSave(request.save);
  QStringList descriptions;
  for (const FileType& type : request.types) descriptions << type.description;
  widget->SetTypes(descriptions, state.type);
  Connect(state, *widget);
  FinishCreation(chooser, nullptr);
  CreateSoftKeyBar(chooser, {{IDOK, QStringLiteral("Done")}, {IDCANCEL, QStringLiteral("Cancel")}});

  // The start folder, else the home folder, else the root.
  if (!ShowFolder(state, request.startFolder, true) && !ShowFolder(state, QDir::homePath(), true)) {
    ShowFolder(state, QStringLiteral("/"), true);
  }
  widget->SetName(request.startName);

  // Remembered so that an owner that was already disabled is not enabled at the end.
  const bool ownerWasEnabled = owner != nullptr && IsWindowEnabled(owner);
  if (owner != nullptr) EnableWindow(owner, FALSE);
  record = FindRecord(chooser);
  if (record != nullptr) {
    record->style |= WS_VISIBLE;
    ApplyVisibility(*record);
    PutOnTop(chooser);
    UpdateScreenChrome();
    widget->FocusStart();
  }

  std::optional<std::u16string> queued;
  // More than a test: each call also looks for a queued answer and closes the chooser when it
  // finds one. The call before the loop lets an answer already waiting skip the loop altogether.
  const auto stillOpen = [&state, &queued, chooser] {
    UserDouble* user = TheUserDouble();
    if (!state.closed && user != nullptr) {
      queued = user->TakeQueuedFileDialogAnswer();
      if (queued) Close(state);
    }
    return !state.closed && FindRecord(chooser) != nullptr;
  };
  if (stillOpen()) {
    OpenModal open([&state] { Close(state); });
    if (UserDouble* user = TheUserDouble()) {
      const std::u16string title = ToU16(request.title);
      user->PresentModal(ModalWindow{request.save ? ModalKind::SaveFile : ModalKind::OpenFile,
                                     chooser, title, title, 0, owner},
                         stillOpen, [&state] { Close(state); });
    }
    RunModalLoop(stillOpen);
  }
  if (owner != nullptr && ownerWasEnabled) EnableWindow(owner, TRUE);
  // Has to come before the return, as the window's data and the widget's actions still point to
  // the local state.
  DestroyWindow(chooser);

  // A queued answer is returned as given, without passing through Finish; an empty string means
  // cancelled.
  if (queued) {
    ChooserResult answer;
    answer.chosen = !queued->empty();
    answer.path = ToQString(*queued);
    answer.type = state.type;
    return answer;
  }
  return state.result;
}

}  // namespace shell
