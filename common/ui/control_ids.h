// Control ids of the main window's two children.
#pragma once

constexpr int kValueListId = 1;
constexpr int kKeyTreeId = 2;
