// The tables behind HivepadResources, each defined in a file of its own.
// Every array is declared with its bound, so that module.cpp can count them
// at compile time and the module needs no start-up code.
#pragma once

#include <cstddef>

#include "platform/resource_module.h"

extern const StringTemplate StringTable[7];
extern const MenuTemplate MenuTable[4];
extern const MenuBarTemplate MenuBarTable[3];
extern const BitmapTemplate BitmapTable[2];
extern const DialogTemplate DialogTable[27];

// Bitmap 139: four 16x16 item images side by side.
extern const BitmapPaletteEntry ItemImagesPalette[14];
extern const char* const ItemImagesRows[16];
extern const char* const ItemImagesRowsDouble[32];

// Bitmap 156: the About picture, 36x36.
extern const BitmapPaletteEntry AboutPicturePalette[6];
extern const char* const AboutPictureRows[36];
extern const char* const AboutPictureRowsDouble[72];

// The controls of every dialog template, portrait, landscape and square.
extern const DialogControlTemplate AboutPortraitControls[7];
extern const DialogControlTemplate AboutLandscapeControls[7];
extern const DialogControlTemplate AboutSquareControls[7];

extern const DialogControlTemplate NewKeyPortraitControls[2];
extern const DialogControlTemplate NewKeyLandscapeControls[2];
extern const DialogControlTemplate NewKeySquareControls[2];

extern const DialogControlTemplate NewStringPortraitControls[4];
extern const DialogControlTemplate NewStringLandscapeControls[4];
extern const DialogControlTemplate NewStringSquareControls[4];

extern const DialogControlTemplate NewMultiLinePortraitControls[4];
extern const DialogControlTemplate NewMultiLineLandscapeControls[4];
extern const DialogControlTemplate NewMultiLineSquareControls[4];

extern const DialogControlTemplate NewBinaryPortraitControls[4];
extern const DialogControlTemplate NewBinaryLandscapeControls[4];
extern const DialogControlTemplate NewBinarySquareControls[4];

extern const DialogControlTemplate NewDwordPortraitControls[4];
extern const DialogControlTemplate NewDwordLandscapeControls[4];
extern const DialogControlTemplate NewDwordSquareControls[4];

extern const DialogControlTemplate ModifyPortraitControls[8];
extern const DialogControlTemplate ModifyLandscapeControls[8];
extern const DialogControlTemplate ModifySquareControls[8];

extern const DialogControlTemplate FindPortraitControls[6];
extern const DialogControlTemplate FindLandscapeControls[6];
extern const DialogControlTemplate FindSquareControls[6];

extern const DialogControlTemplate GoToKeyPortraitControls[4];
extern const DialogControlTemplate GoToKeyLandscapeControls[4];
extern const DialogControlTemplate GoToKeySquareControls[4];
