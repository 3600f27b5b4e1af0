// Internal to the shell: dialog units to pixels, as the dialog manager
// converts them with the dialog font's metrics.
#pragma once

#include <QFont>
#include <QRect>

namespace shell {

struct DialogBaseUnits {
  int averageCharWidth = 0;  // horizontal: 4 dialog units
  int charHeight = 0;        // vertical: 8 dialog units
  // Horizontal narrowing for a template wider than the screen: x pixels are
  // multiplied by fitNumerator / fitDenominator.
  long long fitNumerator = 1;
  long long fitDenominator = 1;
};

// Narrows the horizontal unit so that a template of widthUnits fits
// screenWidth pixels; a template that fits keeps its units.
DialogBaseUnits FitToScreenWidth(DialogBaseUnits base, int widthUnits, int screenWidth);

// 2 on screens of 480 pixels or more on both sides, else 1.
int DialogScale();

// The device's font for a template font: "System" and every other name map
// to the screen's sans font; points become pixels at the device's density
// (twice as many on a high-resolution screen).
QFont DialogFont(const char16_t* name, int pointSize);
DialogBaseUnits BaseUnitsOf(const QFont& font);

int DialogUnitsToPixelsX(int units, const DialogBaseUnits& base);
int DialogUnitsToPixelsY(int units, const DialogBaseUnits& base);
QRect DialogRectToPixels(int x, int y, int cx, int cy, const DialogBaseUnits& base);

}  // namespace shell
