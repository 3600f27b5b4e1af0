// The program's entry and its main window.
#pragma once

#include "platform/window_api.h"

int WinMain(HINSTANCE instance, HINSTANCE previousInstance, WCHAR* commandLine, int showCommand);
