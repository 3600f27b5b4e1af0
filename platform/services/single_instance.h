// Internal to the shell: one running program per user. The first top-level
// window of an application class starts a local server named after the
// class; a later start finds it (FindWindowW) and asks it to come to the
// front (SetForegroundWindow) or hands it bytes for its window (SendMessageW
// with WM_COPYDATA). The socket lives in the user's private runtime folder;
// what arrives through it is checked all the same: a request that is not
// one of ours, or longer than the most bytes that may travel, ends the
// connection.
#pragma once

#include <string>

#include "platform/win_types.h"

namespace shell {

// Serves requests for the class while window lives. Does nothing when
// another live process serves the class already.
void StartInstanceServer(const std::u16string& className, HWND window);
void StopInstanceServer(HWND window);
void StopAllInstanceServers();

// A stand-in handle for the window of another running instance of the
// class; null when none answers.
HWND FindOtherInstance(const std::u16string& className);
bool IsInstanceStandIn(HWND window);
// Asks the instance behind the stand-in to bring its screen to the front.
bool AskInstanceToComeForward(HWND standIn);
// Hands the bytes to the instance behind the stand-in (WM_COPYDATA there);
// true when it took them.
bool HandDataToInstance(HWND standIn, UINT_PTR tag, const void* data, DWORD size);
// Gives a window the bytes another instance handed over while a modal
// window was open; called when the program's loop goes idle.
void DeliverHandedOverData();

}  // namespace shell
