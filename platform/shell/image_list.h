// Image lists: equal-sized images cut from bitmaps, shown by the tree and
// list views. Internal to the shell.
#pragma once

#include <QIcon>
#include <QSize>

#include "platform/shell/gdi_objects.h"
#include "platform/win_types.h"

namespace shell {

// The icon of image index in list (both sizes); null when the list is gone
// or has no such image.
const QIcon* ImageListIcon(HIMAGELIST list, int index);

// The picture of image index; null when the list is gone or has no such image.
const Picture* ImageListPicture(HIMAGELIST list, int index);

// The size of the list's images; empty when the list is gone.
QSize ImageListImageSize(HIMAGELIST list);

}  // namespace shell
