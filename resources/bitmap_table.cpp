// The program's bitmaps: the item images and the About picture.
#include <iterator>

#include "resources/resource_ids.h"
#include "resources/tables.h"

const BitmapTemplate BitmapTable[2] = {
    {IDB_ITEM_IMAGES, 64, 16, ItemImagesPalette, std::size(ItemImagesPalette), ItemImagesRows,
     ItemImagesRowsDouble},
    {IDB_ABOUT_PICTURE, 36, 36, AboutPicturePalette, std::size(AboutPicturePalette),
     AboutPictureRows, AboutPictureRowsDouble},
};
