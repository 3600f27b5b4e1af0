// Bitmaps built from pixel art, image lists cut from them, the stock brush,
// and the registration of the common control classes.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/controls.h"
#include "platform/resource_module.h"
#include "platform/testing.h"
#include "tests/support/shell_fixture.h"

namespace {

// These tests check the path from character art to pixels: a ResourceModule holds bitmap
// templates, LoadBitmapW turns one into a bitmap, ImageList_Add cuts it into images, and
// ImageListPixel reads single pixels back at normal or double density. Colours are 32-bit values
// with alpha in the top byte, so shifting right by 24 tests for clear pixels. Further tests cover
// handles that are null, deleted or destroyed, the stock brush, and control classes that can be
// created only after InitCommonControlsEx registered them.
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kGreen = 0xFF00FF00u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// Maps each art character to its colour. The templates below pass the entry count, 5, by hand, so
// it must change with this table.
const BitmapPaletteEntry kPalette[] = {
    {'r', kRed}, {'g', kGreen}, {'b', kBlue}, {'w', kWhite}, {'.', 0x00000000u}};

// Four 2 by 2 images side by side; the lower right pixel of each is clear.
const char* const kStrip[] = {"rrggbbww", "r.g.b.w."};
// Its double-size drawing marks the first image's corner white, which
// scaling the small one up could never give.
const char* const kStripDouble[] = {"wrrrggggbbbbwwww", "rrrrggggbbbbwwww", "rr..gg..bb..ww..",
                                    "rr..gg..bb..ww.."};
// One image's width short of a whole image.
const char* const kNarrow[] = {"r", "r"};

// Bitmaps 10 and 11 share the same 8 by 2 art, but only 10 has a double-size drawing, which lets
// one test compare both sources of high-density pixels.
const BitmapTemplate kBitmaps[] = {
    {10, 8, 2, kPalette, 5, kStrip, kStripDouble},
    {11, 8, 2, kPalette, 5, kStrip, nullptr},
    {12, 1, 2, kPalette, 5, kNarrow, nullptr},
};
// The closing 3 is the number of entries in kBitmaps and must be kept in step with it.
const ResourceModule kModule{nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, kBitmaps, 3};

class ImageListTest : public shell_test::ShellTest {};

TEST_F(ImageListTest, AStripIsCutIntoImagesOfTheListsSize) {
  HBITMAP strip = LoadBitmapW(&kModule, MAKEINTRESOURCEW(10));
  ASSERT_NE(strip, nullptr);
  HIMAGELIST list = ImageList_Create(2, 2, ILC_COLOR, 4, 0);
  ASSERT_NE(list, nullptr);
  // ImageList_Add returns the index of the first image it added, so the first strip gives 0 and
  // the second gives 4.
  EXPECT_EQ(ImageList_Add(list, strip, nullptr), 0);
  EXPECT_EQ(ImageList_GetImageCount(list), 4);
  const std::uint32_t colours[] = {kRed, kGreen, kBlue, kWhite};
  for (int image = 0; image < 4; ++image) {
    EXPECT_EQ(scripted::ImageListPixel(list, image, 0, 0, false), colours[image]) << image;
    EXPECT_EQ(scripted::ImageListPixel(list, image, 1, 0, false), colours[image]) << image;
    EXPECT_EQ(scripted::ImageListPixel(list, image, 0, 1, false), colours[image]) << image;
    // Only the alpha is compared, since the colour bits of a clear pixel do not matter.
    EXPECT_EQ(scripted::ImageListPixel(list, image, 1, 1, false) >> 24, 0u) << "clear " << image;
  }
  EXPECT_EQ(scripted::ImageListPixel(list, 0, 2, 0, false), 0u) << "outside the image";
  EXPECT_EQ(scripted::ImageListPixel(list, 4, 0, 0, false), 0u) << "no fifth image";
  // A second strip goes after the first.
  EXPECT_EQ(ImageList_Add(list, strip, nullptr), 4);
  // The list was created with an initial size of 4 and a growth step of 0, and still has to take
  // all eight.
  EXPECT_EQ(ImageList_GetImageCount(list), 8);
  // Image 6 is the third image of the second strip: 4 + 2.
  EXPECT_EQ(scripted::ImageListPixel(list, 6, 0, 0, false), kBlue);
  DeleteObject(strip);
  ImageList_Destroy(list);
}

TEST_F(ImageListTest, HighDensityDrawingsComeFromTheDoubleArtOrAreScaledUp) {
  HIMAGELIST list = ImageList_Create(2, 2, ILC_COLORDDB | ILC_MASK, 4, 0);
  HBITMAP drawn = LoadBitmapW(&kModule, MAKEINTRESOURCEW(10));
  HBITMAP plain = LoadBitmapW(&kModule, MAKEINTRESOURCEW(11));
  ASSERT_EQ(ImageList_Add(list, drawn, nullptr), 0);
  ASSERT_EQ(ImageList_Add(list, plain, nullptr), 4);
  // From the double-size art: its own corner pixel.
  EXPECT_EQ(scripted::ImageListPixel(list, 0, 0, 0, true), kWhite);
  EXPECT_EQ(scripted::ImageListPixel(list, 0, 1, 0, true), kRed);
  // Image 1 starts at column 4 of the double-size art, so its pixel 3,1 is column 7 of the second
  // row, a 'g'.
  EXPECT_EQ(scripted::ImageListPixel(list, 1, 3, 1, true), kGreen);
  // Scaled up: every pixel becomes a sharp 2 by 2 block.
  for (auto [x, y] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{3, 0}, std::pair{0, 3}}) {
    // Image 4 is the first one cut from bitmap 11. Halving the coordinates gives the source pixel:
    // 1,1 comes from 0,0 and 3,0 from 1,0, both red.
    EXPECT_EQ(scripted::ImageListPixel(list, 4, x, y, true), kRed) << x << "," << y;
  }
  // Comes from source pixel 1,1, the clear one, so scaling keeps transparency as well.
  EXPECT_EQ(scripted::ImageListPixel(list, 4, 3, 3, true) >> 24, 0u);
  DeleteObject(drawn);
  DeleteObject(plain);
  ImageList_Destroy(list);
}

TEST_F(ImageListTest, MissingBitmapsGiveNothing) {
  EXPECT_EQ(LoadBitmapW(&kModule, MAKEINTRESOURCEW(99)), nullptr);
  EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCEW(10)), nullptr);
  EXPECT_EQ(LoadBitmapW(&kModule, u"named"), nullptr) << "only numeric ids name bitmaps";
  HIMAGELIST list = ImageList_Create(2, 2, ILC_COLOR, 4, 0);
  EXPECT_EQ(ImageList_Add(list, nullptr, nullptr), -1);
  EXPECT_EQ(ImageList_GetImageCount(list), 0);
  ImageList_Destroy(list);
}

TEST_F(ImageListTest, TheListKeepsItsImagesAfterTheBitmapIsDeleted) {
  HBITMAP strip = LoadBitmapW(&kModule, MAKEINTRESOURCEW(10));
  HIMAGELIST list = ImageList_Create(2, 2, ILC_COLOR, 4, 0);
  ASSERT_EQ(ImageList_Add(list, strip, nullptr), 0);
  EXPECT_TRUE(DeleteObject(strip));
  // The stale handle is passed on purpose here and in the next call: both must recognise it and
  // fail.
  EXPECT_FALSE(DeleteObject(strip)) << "already deleted";
  EXPECT_EQ(ImageList_Add(list, strip, nullptr), -1) << "a deleted bitmap adds nothing";
  EXPECT_EQ(scripted::ImageListPixel(list, 2, 0, 0, false), kBlue);
  ImageList_Destroy(list);
}

TEST_F(ImageListTest, BadSizesAndDestroyedListsFailCleanly) {
  EXPECT_EQ(ImageList_Create(0, 16, ILC_COLOR, 4, 0), nullptr);
  EXPECT_EQ(ImageList_Create(16, -1, ILC_COLOR, 4, 0), nullptr);
  HIMAGELIST list = ImageList_Create(2, 2, ILC_COLOR, 4, 0);
  HBITMAP narrow = LoadBitmapW(&kModule, MAKEINTRESOURCEW(12));
  ASSERT_NE(narrow, nullptr);
  // The bitmap is 1 pixel wide and the list's images are 2, so not even one whole image can be
  // cut.
  EXPECT_EQ(ImageList_Add(list, narrow, nullptr), -1) << "narrower than one image";
  HIMAGELIST tall = ImageList_Create(2, 3, ILC_COLOR, 4, 0);
  HBITMAP strip = LoadBitmapW(&kModule, MAKEINTRESOURCEW(10));
  // The strip is 2 pixels high and this list's images are 3.
  EXPECT_EQ(ImageList_Add(tall, strip, nullptr), -1) << "lower than one image";
  EXPECT_TRUE(ImageList_Destroy(list));
  EXPECT_FALSE(ImageList_Destroy(list));
  // A destroyed list answers like an empty one, and adding to it fails with -1.
  EXPECT_EQ(ImageList_GetImageCount(list), 0);
  EXPECT_EQ(ImageList_Add(list, strip, nullptr), -1);
  ImageList_Destroy(tall);
  DeleteObject(narrow);
  DeleteObject(strip);
}

TEST_F(ImageListTest, TheStockWhiteBrushIsNeverFreed) {
  HGDIOBJ brush = GetStockObject(WHITE_BRUSH);
  ASSERT_NE(brush, nullptr);
  // Deleting a stock object reports success but does nothing: the next line gets the same handle
  // again.
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_EQ(GetStockObject(WHITE_BRUSH), brush);
  EXPECT_EQ(GetStockObject(12345), nullptr);
  EXPECT_FALSE(DeleteObject(nullptr));
}

class CommonControlClassesTest : public shell_test::ShellTest {
 protected:
  // Registers a plain window class and creates the parent for the controls. The registration
  // result is not checked here; a failure shows as a null window, which the test asserts on.
  HWND Parent() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &DefWindowProcW;
    windowClass.lpszClassName = u"ClassesTestParent";
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, u"ClassesTestParent", u"", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
  }
  // Tries to create a child control of the given class. A null result is how the test learns that
  // the class is not registered. For a child window the menu argument carries the control id, here
  // 2.
  static HWND Make(const WCHAR* className, HWND parent) {
    return CreateWindowExW(0, className, u"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, parent,
                           reinterpret_cast<HMENU>(std::intptr_t{2}), nullptr, nullptr);
  }
};

TEST_F(CommonControlClassesTest, ClassesExistOnlyOnceAskedFor) {
  scripted::ResetShell();  // forgets the classes earlier tests asked for
  HWND parent = Parent();
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(Make(WC_TREEVIEWW, parent), nullptr);
  EXPECT_EQ(Make(WC_LISTVIEWW, parent), nullptr);

  // The size field says 4 instead of the structure's real size, so the call must fail and must not
  // register the tree class either.
  INITCOMMONCONTROLSEX wrongSize{4, ICC_TREEVIEW_CLASSES};
  EXPECT_FALSE(InitCommonControlsEx(&wrongSize));
  EXPECT_FALSE(InitCommonControlsEx(nullptr));
  EXPECT_EQ(Make(WC_TREEVIEWW, parent), nullptr);

  INITCOMMONCONTROLSEX trees{sizeof(INITCOMMONCONTROLSEX), ICC_TREEVIEW_CLASSES};
  EXPECT_TRUE(InitCommonControlsEx(&trees));
  EXPECT_NE(Make(WC_TREEVIEWW, parent), nullptr);
  // Asking for the tree classes must not bring the list class along.
  EXPECT_EQ(Make(WC_LISTVIEWW, parent), nullptr);

  INITCOMMONCONTROLSEX lists{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
  EXPECT_TRUE(InitCommonControlsEx(&lists));
  HWND list = Make(WC_LISTVIEWW, parent);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(scripted::WindowClassName(list), u"SysListView32");
}

}  // namespace
