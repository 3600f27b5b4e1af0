// GDI objects of the shell: bitmaps built from the program's pixel art and
// the stock brush. Internal to the shell.
#pragma once

#include <QIcon>
#include <QImage>

#include "platform/resource_module.h"
#include "platform/win_types.h"

namespace shell {

// A picture and, when the artwork has one, its double-size drawing for
// high-density screens (null otherwise).
struct Picture {
  QImage normal;
  QImage doubled;
};

// Builds the picture of a bitmap resource; a null normal image when the
// template is malformed.
Picture PictureFromTemplate(const BitmapTemplate& bitmap);

// The picture behind a bitmap handle; null for anything but a live bitmap.
const Picture* FindBitmapPicture(HBITMAP bitmap);

// The double-size drawing, or the picture scaled up without smoothing.
QImage DoubledImage(const Picture& picture);

// Both sizes in one icon, so views pick the crisp one for the screen's
// device pixel ratio.
QIcon IconFromPicture(const Picture& picture);

}  // namespace shell
