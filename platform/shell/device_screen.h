// Internal to the shell: the device screen (the top-level Qt window), its
// navigation bar, the stacking of top-level windows, and what follows a
// change of the screen's size.
#pragma once

#include <QRect>

#include "platform/shell/window_record.h"

namespace shell {

class NavigationBar;

// Sizes the screen can take (each side, in logical pixels).
constexpr int kMinScreenSide = 160;
constexpr int kMaxScreenSide = 4096;
constexpr int kDefaultScreenWidth = 1024;
constexpr int kDefaultScreenHeight = 640;

void CreateDeviceScreen(int width, int height, bool visible);
void DestroyDeviceScreen();
bool HasDeviceScreen();

// Resizes the screen as a rotation would: windows that fill the screen are
// refitted and receive WM_SIZE, menu bars move to the new bottom.
void ApplyScreenSize(int width, int height);

// A top-level window joins the stack on top (creation, activation) or
// leaves it (destruction).
void PutOnTop(HWND window);
void RemoveFromStack(HWND window);

// The window the user works in: the topmost visible top-level window that
// is neither a menu bar nor a message box.
HWND ActiveWindow();

// Brings the navigation bar, the menu bars and the stacking up to date.
void UpdateScreenChrome();

// The rectangle of a window that fills the screen: below the navigation bar
// and above its own menu bar, if it has one.
QRect FullScreenRect(const WindowRecord& record);

NavigationBar* TheNavigationBar();

// Raises and activates the Qt window (another start asked for it).
void BringScreenToFront();

}  // namespace shell
