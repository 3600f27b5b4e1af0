// The editor's access to its registry: opened for writing where it can
// be, for reading only where it cannot, and every change refused while it
// is read-only; and the start-up failure shown to the user.
#pragma once

#include <cstddef>
#include <string>

#include "platform/registry_store.h"
#include "platform/window_api.h"

// Opens the registry for reading and writing or, when it cannot be written,
// for reading only, remembering why for ShowReadOnlyNotice.
StoreOpenResult OpenEditorRegistry(const std::string& path, const RegistrySeed* seed,
                                   std::size_t seedCount);

// Once the main window is up: when the registry was opened for reading
// only, says so, once.
void ShowReadOnlyNotice(HWND mainWindow);

// True, having told the user, when the registry is open for reading only:
// the change the user asked for is refused. False otherwise.
bool RefuseChangeWhileReadOnly(HWND window);

// Whether a menu command changes the registry.
bool CommandChangesRegistry(UINT commandId);

// Shows why the registry could not be opened in a message box (the
// windowing shell is up, the main window is not).
void ShowStartupFailure(const std::string& message);
