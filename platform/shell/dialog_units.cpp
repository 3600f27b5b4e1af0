#include "platform/shell/dialog_units.h"

#include <QFontMetrics>
#include <algorithm>

#include "platform/shell/screen_style.h"
#include "platform/shell/window_record.h"

namespace shell {
namespace {

// The device shows 10-point dialog text 11 pixels high and 6 pixels wide
// on average; templates are laid out for that, so they fit a 240 pixel
// wide screen. A wider desktop font is taken a size smaller.
constexpr double kPixelsPerPoint = 1.1;
constexpr double kAverageWidthPerPoint = 0.6;
constexpr double kSmallestPixelsPerPoint = 0.8;
constexpr int kDefaultPointSize = 10;
// Screens this large on both sides show dialogs at twice the size, as
// high-resolution devices do.
constexpr int kHighResolutionSide = 480;
constexpr int kMinPointSize = 6;
constexpr int kMaxPointSize = 36;

int Scaled(int units, int unitPixels, int divisor) {
  // Rounded to the nearest pixel, as MulDiv does.
  const long long product = static_cast<long long>(units) * unitPixels;
  const long long half = divisor / 2;
  return static_cast<int>(product >= 0 ? (product + half) / divisor : (product - half) / divisor);
}

}  // namespace

int DialogScale() {
  return std::min(ScreenWidth(), ScreenHeight()) >= kHighResolutionSide ? 2 : 1;
}

QFont DialogFont(const char16_t*, int pointSize) {
  const int points =
      (pointSize > 0 ? std::clamp(pointSize, kMinPointSize, kMaxPointSize) : kDefaultPointSize) *
      DialogScale();
  const int widest = static_cast<int>(points * kAverageWidthPerPoint + 0.5);
  const int smallest = static_cast<int>(points * kSmallestPixelsPerPoint + 0.5);
  int pixels = static_cast<int>(points * kPixelsPerPoint + 0.5);
  while (pixels > smallest && BaseUnitsOf(SansFont(pixels)).averageCharWidth > widest) --pixels;
  return SansFont(pixels);
}

DialogBaseUnits BaseUnitsOf(const QFont& font) {
  const QFontMetrics metrics(font);
  const int alphabet = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  DialogBaseUnits base;
  base.averageCharWidth = std::max(1, (alphabet / 26 + 1) / 2);
  base.charHeight = std::max(1, metrics.height());
  return base;
}

int DialogUnitsToPixelsX(int units, const DialogBaseUnits& base) {
  const long long numerator = static_cast<long long>(base.averageCharWidth) * base.fitNumerator;
  const long long divisor = 4 * base.fitDenominator;
  const long long product = static_cast<long long>(units) * numerator;
  const long long half = divisor / 2;
  return static_cast<int>(product >= 0 ? (product + half) / divisor : (product - half) / divisor);
}

DialogBaseUnits FitToScreenWidth(DialogBaseUnits base, int widthUnits, int screenWidth) {
  // Some landscape templates are wider than a small landscape screen at the
  // device's font size; their fields would run past the screen's edge.
  base.fitNumerator = 1;
  base.fitDenominator = 1;
  if (widthUnits <= 0 || screenWidth <= 0) return base;
  if (DialogUnitsToPixelsX(widthUnits, base) <= screenWidth) return base;
  base.fitNumerator = 4LL * screenWidth;
  base.fitDenominator = static_cast<long long>(widthUnits) * base.averageCharWidth;
  return base;
}

int DialogUnitsToPixelsY(int units, const DialogBaseUnits& base) {
  return Scaled(units, base.charHeight, 8);
}

QRect DialogRectToPixels(int x, int y, int cx, int cy, const DialogBaseUnits& base) {
  const int left = DialogUnitsToPixelsX(x, base);
  const int top = DialogUnitsToPixelsY(y, base);
  return QRect(left, top, std::max(0, DialogUnitsToPixelsX(cx, base)),
               std::max(0, DialogUnitsToPixelsY(cy, base)));
}

}  // namespace shell
