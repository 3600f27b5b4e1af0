#include "app/main_window.h"

int WinMain(HINSTANCE, HINSTANCE, WCHAR*, int) { return 16; }
