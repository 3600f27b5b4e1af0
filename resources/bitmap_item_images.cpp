// Bitmap 139: the images of the key tree and the value list, 16x16 each,
// side by side: an open folder with an arrow (the selected key), a folder
// with a star (a key), a page with letters (a string value) and a page with
// ones and zeros (any other value). The double-size strip is drawn anew at
// 32x32 for high-density screens.

#include "resources/tables.h"

// clang-format off
const BitmapPaletteEntry ItemImagesPalette[14] = {
    {'.', 0x00000000},  // clear
    {'o', 0xFF8A6410},  // folder outline
    {'Y', 0xFFF6C945},  // folder
    {'y', 0xFFD9A21E},  // folder shade
    {'L', 0xFFFFE89A},  // folder highlight
    {'G', 0xFF34A853},  // arrow
    {'g', 0xFF1E7A36},  // arrow shade
    {'B', 0xFF2F72DA},  // star, digits
    {'b', 0xFF1A4796},  // star shade
    {'c', 0xFF8DB8F5},  // star highlight
    {'W', 0xFFFFFFFF},  // page
    {'w', 0xFFDDE1E6},  // page shade
    {'s', 0xFF6E747C},  // page outline
    {'R', 0xFFD8262B},  // letters
};

// One character is one pixel, looked up in ItemImagesPalette. Image i takes columns 16 * i to 16 *
// i + 15, so row 10, column 27 (both from 0) lies in image 1 at column 11: it is 'c', the star's
// highlight. Each row must stay 64 characters long, the width given in BitmapTable; the compiler
// does not check this, since the array holds plain pointers. Moving an image changes its index.
// The star and the digits share 'B', so a new colour there changes both, and in both strips.
const char* const ItemImagesRows[16] = {
    "...........G.....................sssssssss.......sssssssss......",
    "...........GG....................sWWWWWWWss......sWWWWWWWss.....",
    "......GGGGGGGG...................sWWWWWWWsWs.....sWWWWWWWsWs....",
    "......GGGGGGGGG..oooo............sWWWWWWWswWs....sWWWWWWWswWs...",
    "......gggggGGg..oLLLLo...........sWWWWWWWswwWs...sWWWWWWWswwWs..",
    ".oooo......Gg...oLYYYLooooooo....sWWWWWWWssssss..sWWWWWWWssssss.",
    "oLLLLoooooogo...oLLLLLLLLLLLLo...sWWWWWWWWWWWws..sWWBWWWBBBWWws.",
    "oLYYYYYYYYYYo...oLYYYYYYYYYYYyo..sWWWWWWWRWWWws..sWBBWWWBWBWWws.",
    "oLYYoooooooooooooLYYYYYYYYYYYyo..sWWWWWWWRWWWws..sWWBWWWBWBWWws.",
    "oLYoLLLLLLLLLLo.oLYYYYYYYYYBYyo..sWWRRRWWRRRWws..sWBBBWWBBBWWws.",
    "oLoYYYYYYYYYYo..oLYYYYYYYYBcByo..sWWWWRWWRWWRws..sWWWWWWWWWWWws.",
    "oLoYYYYYYYYYyo..oLYYYYYYBBBBBBb..sWWRRRWWRWWRws..sWBBBWWWBWWWws.",
    "ooYYYYYYYYYyo...oLYYYYYYYBBBBbo..sWRWWRWWRWWRws..sWBWBWWBBWWWws.",
    "ooYYYYYYYYYyo...oyyyyyyyyyBBbyo..sWWRRRWWRRRWws..sWBWBWWWBWWWws.",
    "ooooooooooooo...oooooooooBBoBbo..swwwwwwwwwwwws..sWBBBWWBBBWWws.",
    ".........................B...b...ssssssssssssss..ssssssssssssss.",
};

// Each image has 32 columns here, so the four start at 0, 32, 64 and 96 and a row is 128
// characters long. The palette is the one of the small strip, but the pixels are not its pixels
// doubled: a page is 14 wide there and 24 here, not 28, and the arrow and the star have a full
// outline in their shade colours. The back of the open folder is 'y' here and 'Y' there. A change
// to one strip therefore has to be drawn by hand in the other. The first and last rows are left
// clear in all four images.
const char* const ItemImagesRowsDouble[32] = {
    "................................................................................................................................",
    ".....................g..............................................ssssssssssssssss................ssssssssssssssss............",
    ".....................gg.............................................sWWWWWWWWWWWWWWss...............sWWWWWWWWWWWWWWss...........",
    ".....................gGg............................................sWWWWWWWWWWWWWWWss..............sWWWWWWWWWWWWWWWss..........",
    ".....................gGGg...........................................sWWWWWWWWWWWWWWWsss.............sWWWWWWWWWWWWWWWsss.........",
    "..........gggggggggggGGGGg.......oooooooooo.........................sWWWWWWWWWWWWWWWswss............sWWWWWWWWWWWWWWWswss........",
    "..........gGGGGGGGGGGGGGGGgg.....oLLLLLLLLLo........................sWWWWWWWWWWWWWWWswwss...........sWWWWWWWWWWWWWWWswwss.......",
    "..........gGGGGGGGGGGGGGGGGGg....oYYYYYYYYYYo.......................sWWWWWWWWWWWWWWWswwwss..........sWWWWWWWWWWWWWWWswwwss......",
    "..........gGGGGGGGGGGGGGGGGGGg...ooooooooooooooooooooooooooooo......sWWWWWWWWWWWWWWWsssssss.........sWWWWWWWWWWWWWWWsssssss.....",
    "..........gGGGGGGGGGGGGGGGGGg....oLLLLLLLLLLLLLLLLLLLLLLLLLLLo......sWWWWWWWWWWWWWWWWWWWWWss........sWWWWWWWWWWWWWWWWWWWWWss....",
    "..........gGGGGGGGGGGGGGGGgg.....oLYYYYYYYYYYYYYYYYYYYYYYYYYyo......sWWWWWWWWWWWWWWWWWWWWWws........sWWWWWWWWWWWWWWWWWWWWWws....",
    ".ooooooooogggggggggggGGGGg.......oLYYYYYYYYYYYYYYYYYYYYYYYYYyo......sWWWWWWWWWWWWWWWWWWWWWws........sWWWBBWWWWBBBWWWBBWWWWws....",
    ".oLLLLLLLLo..........gGGg........oLYYYYYYYYYYYYYYYYYYYbYYYYYyo......sWWWWWWWWWWWWWWWWWWWWWws........sWWBBBWWWBBWBBWBBBWWWWws....",
    ".oooooooooooooooooooogGgoo.......oLYYYYYYYYYYYYYYYYYYYbYYYYYyo......sWWWWWWWWWWWWWWWWWWWWWws........sWWWBBWWWBBWBBWWBBWWWWws....",
    ".oLyyyyyyyyyyyyyyyyyyggyyo.......oLYYYYYYYYYYYYYYYYYYbBbYYYYyo......sWWWWWWWWWWWRRWWWWWWWWws........sWWWBBWWWBBWBBWWBBWWWWws....",
    ".oLyyyyyyyyyyyyyyyyyygyyyo.......oLYYYYYYYYYYYYYYYYYYbcbYYYYyo......sWWWWWWWWWWWRRWWWWWWWWws........sWWWBBWWWBBWBBWWBBWWWWws....",
    ".oLyyyyyyyyyyyyyyyyyyyyyyo.......oLYYYYYYYYYYYYYYYYYbBcBbYYYyo......sWWWWWWWWWWWRRWWWWWWWWws........sWWWBBWWWBBWBBWWBBWWWWws....",
    ".oLyyyyyyyyyyyyyyyyyyyyyyo.......oLYYYYYYYYYYYYYYYYYbccBbYYYyo......sWWWWRRRRWWWRRWWWWWWWWws........sWWBBBBWWWBBBWWBBBBWWWws....",
    ".oLyyyyyooooooooooooooooooooooo..oLYYYYYYYYYYYbbbbbbBcBBBbbbbbb.....sWWWRRWWRRWWRRRRRRWWWWws........sWWWWWWWWWWWWWWWWWWWWWws....",
    ".oLyyyyoLLLLLLLLLLLLLLLLLLLLLo...oLYYYYYYYYYYYYbBBBBccBBBBBBBb......sWWWWWWWRRWWRRRWWRRWWWws........sWWWWWWWWWWWWWWWWWWWWWws....",
    ".oLyyyyoYYYYYYYYYYYYYYYYYYYYyo...oLYYYYYYYYYYYYYbBBBBBBBBBBBbo......sWWWWRRRRRWWRRWWWRRWWWws........sWWWBBBWWWBBWWWWBBBWWWws....",
    ".oLyyyoYYYYYYYYYYYYYYYYYYYYYyo...oLYYYYYYYYYYYYYYbBBBBBBBBBbyo......sWWWRRWWRRWWRRWWWRRWWWws........sWWBBWBBWBBBWWWBBWBBWWws....",
    ".oLyyoYYYYYYYYYYYYYYYYYYYYYyo....oLYYYYYYYYYYYYYYYbBBBBBBBbYyo......sWWRRWWWRRWWRRWWWRRWWWws........sWWBBWBBWWBBWWWBBWBBWWws....",
    ".oLyyoYYYYYYYYYYYYYYYYYYYYYyo....oLYYYYYYYYYYYYYYYbBBBBBBBbYyo......sWWRRWWRRRWWRRRWWRRWWWws........sWWBBWBBWWBBWWWBBWBBWWws....",
    ".oLyoYYYYYYYYYYYYYYYYYYYYYyo.....oLYYYYYYYYYYYYYYYbBBBBBBBbYyo......sWWWRRRRWRWWRRRRRRWWWWws........sWWBBWBBWWBBWWWBBWBBWWws....",
    ".oLyoYYYYYYYYYYYYYYYYYYYYYyo.....oLYYYYYYYYYYYYYYYbBBBbBBBbYyo......sWWWWWWWWWWWWWWWWWWWWWws........sWWBBWBBWWBBWWWBBWBBWWws....",
    ".oLoYYYYYYYYYYYYYYYYYYYYYyo......oLYYYYYYYYYYYYYYbBBbbYbbBBbyo......sWWWWWWWWWWWWWWWWWWWWWws........sWWWBBBWWBBBBWWWBBBWWWws....",
    ".ooYYYYYYYYYYYYYYYYYYYYYYyo......oLyyyyyyyyyyyyyybbbyyyyybbbyo......sWWWWWWWWWWWWWWWWWWWWWws........sWWWWWWWWWWWWWWWWWWWWWws....",
    ".ooYYYYYYYYYYYYYYYYYYYYYYyo......oLooooooooooooooboooooooooboo......sWWWWWWWWWWWWWWWWWWWWWws........sWWWWWWWWWWWWWWWWWWWWWws....",
    ".ooooooooooooooooooooooooo..........................................sWwwwwwwwwwwwwwwwwwwwwws........sWwwwwwwwwwwwwwwwwwwwwws....",
    "....................................................................ssssssssssssssssssssssss........ssssssssssssssssssssssss....",
    "................................................................................................................................",
};
// clang-format on
