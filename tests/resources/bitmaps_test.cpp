// Bitmaps 139 (the item images) and 156 (the About picture): sizes, the
// double-size drawings, palettes, and colours that make each image what it
// stands for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "resources/resource_ids.h"
#include "resources/resources.h"

namespace {

// Turns bitmaps stored as rows of palette characters into ARGB pixels and judges them by size, by
// difference and by colour. Bitmap finds the template, Decode builds a Picture from its normal or
// double-size rows, and IsHue and CountHue sort the pixels into broad colour classes. The decoder
// reports bad rows and keys itself, so a test that merely decodes a bitmap also checks its
// drawing. For an unknown id, Bitmap records a failure and returns a lasting empty template, which
// decodes to no pixels.
const BitmapTemplate& Bitmap(int id) {
  const BitmapTemplate* found = FindBitmapTemplate(&HivepadResources, id);
  if (found == nullptr) {
    ADD_FAILURE() << "no bitmap " << id;
    static const BitmapTemplate empty = {};
    return empty;
  }
  return *found;
}

// A decoded picture: ARGB per pixel, row by row.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  // The index is not checked against the picture. In a picture 64 wide, the pixel at x 3, y 2 is
  // element 2 * 64 + 3 = 131.
  std::uint32_t at(int x, int y) const { return pixels[y * width + x]; }
};

// Decodes rows of palette keys; fails the test on a wrong length or key.
Picture Decode(const BitmapTemplate& bitmap, const char* const* rows, int scale) {
  Picture picture;
  // The caller's scale must suit the rows passed in: 1 for rows, 2 for rowsDouble. The row table
  // must hold height * scale pointers.
  picture.width = bitmap.width * scale;
  picture.height = bitmap.height * scale;
  for (int y = 0; y < picture.height; ++y) {
    const char* row = rows[y];
    // EXPECT and a plain return are used because the fatal ASSERT macros work only in functions
    // that return void.
    EXPECT_NE(row, nullptr) << "row " << y;
    if (row == nullptr) return {};
    EXPECT_EQ(std::strlen(row), static_cast<std::size_t>(picture.width)) << "row " << y;
    // A short row ends at its terminating zero, so nothing is read beyond it. It adds too few
    // pixels, which shifts the following rows and shows up in the pixel count.
    for (int x = 0; x < picture.width && row[x] != 0; ++x) {
      const BitmapPaletteEntry* entry = nullptr;
      for (std::size_t p = 0; p < bitmap.paletteCount; ++p) {
        // The search does not stop at a match, so with a repeated key the last entry would win;
        // PaletteKeysAreUnique rules that out.
        if (bitmap.palette[p].key == row[x]) entry = &bitmap.palette[p];
      }
      EXPECT_NE(entry, nullptr) << "key '" << row[x] << "' at " << x << "," << y;
      // An unknown key still adds a pixel, a fully clear one, so that the later pixels keep their
      // places.
      picture.pixels.push_back(entry ? entry->argb : 0);
    }
  }
  return picture;
}

enum class Hue { Yellow, Green, Blue, Red, White, Teal };

// Converts the colour to hue, saturation and brightness (max) and tests it against one class. The
// classes leave gaps, so a pixel may belong to none. For example 0xFFFFC000 has red as its maximum
// and lies at about 45 degrees, which is Yellow; 0xFF008080 lies at 60 * (2 + 1) = 180 degrees,
// which is Teal.
bool IsHue(std::uint32_t argb, Hue hue) {
  // Pixels less than half opaque belong to no class.
  if ((argb >> 24) < 0x80) return false;
  const double r = ((argb >> 16) & 255) / 255.0;
  const double g = ((argb >> 8) & 255) / 255.0;
  const double b = (argb & 255) / 255.0;
  const double max = std::max({r, g, b});
  const double min = std::min({r, g, b});
  // Black has a maximum of 0, and the test keeps it from dividing by zero.
  const double saturation = max > 0 ? (max - min) / max : 0;
  double degrees = 0;
  // A grey has no hue and stays at 0 degrees. That lies in the range of Red, but its saturation of
  // 0 keeps it from counting as colourful.
  if (max > min) {
    if (max == r) {
      degrees = 60 * (g - b) / (max - min);
    } else if (max == g) {
      degrees = 60 * (2 + (b - r) / (max - min));
    } else {
      degrees = 60 * (4 + (r - g) / (max - min));
    }
    // Reds with more blue than green come out negative. 0xFFFF0020 gives about -7.5, which becomes
    // 352.5 and falls in the upper part of Red.
    if (degrees < 0) degrees += 360;
  }
  const bool colourful = saturation > 0.35 && max > 0.3;
  switch (hue) {
    case Hue::Yellow:
      return colourful && max > 0.7 && degrees >= 35 && degrees <= 60;
    case Hue::Green:
      return colourful && degrees >= 90 && degrees <= 160;
    case Hue::Blue:
      return colourful && degrees >= 200 && degrees <= 250;
    case Hue::Red:
      return colourful && (degrees <= 15 || degrees >= 345);
    case Hue::White:
      return saturation < 0.1 && max > 0.85;
    case Hue::Teal:
      // Teal does without the colourful test, so pale and dark shades count as well.
      return saturation > 0.1 && degrees >= 160 && degrees <= 195;
  }
  return false;
}

// Counts over the full height in the columns from left up to, but not including, left + width.
// That range must lie inside the picture, because at() would otherwise run into the next row.
int CountHue(const Picture& picture, int left, int width, Hue hue) {
  int count = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = left; x < left + width; ++x) count += IsHue(picture.at(x, y), hue) ? 1 : 0;
  }
  return count;
}

TEST(Bitmaps, TheTableHoldsTheItemImagesAndTheAboutPicture) {
  ASSERT_EQ(HivepadResources.bitmapCount, 2u);
  // An id that is not in the table must give null, which Bitmap relies on to report it.
  EXPECT_EQ(FindBitmapTemplate(&HivepadResources, 140), nullptr);
}

struct SizeCase {
  int id;
  int width;
  int height;
};

// GoogleTest finds this overload by its name and shows the text in place of the parameter's raw
// bytes.
void PrintTo(const SizeCase& c, std::ostream* out) { *out << "bitmap " << c.id; }

class BitmapSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(BitmapSizeTest, HasItsSizeADoubleDrawingAndOnlyPaletteKeys) {
  const SizeCase& c = GetParam();
  const BitmapTemplate& bitmap = Bitmap(c.id);
  EXPECT_EQ(bitmap.width, c.width);
  EXPECT_EQ(bitmap.height, c.height);
  // Decode indexes the row tables at once, so both must be present before it is called.
  ASSERT_NE(bitmap.rows, nullptr);
  ASSERT_NE(bitmap.rowsDouble, nullptr);
  const Picture single = Decode(bitmap, bitmap.rows, 1);
  const Picture twice = Decode(bitmap, bitmap.rowsDouble, 2);
  EXPECT_EQ(single.pixels.size(), static_cast<std::size_t>(c.width * c.height));
  // Twice the width and twice the height make four times the pixels: 1024 and 4096 for the item
  // images, 1296 and 5184 for the About picture.
  EXPECT_EQ(twice.pixels.size(), static_cast<std::size_t>(4 * c.width * c.height));
}

TEST_P(BitmapSizeTest, PaletteKeysAreUnique) {
  const BitmapTemplate& bitmap = Bitmap(GetParam().id);
  std::set<char> keys;
  for (std::size_t p = 0; p < bitmap.paletteCount; ++p) {
    // The insertion reports false in second when the key is already in the set.
    EXPECT_TRUE(keys.insert(bitmap.palette[p].key).second) << bitmap.palette[p].key;
  }
}

// The double-size picture is drawn anew at its size, not blown up.
TEST_P(BitmapSizeTest, DoubleDrawingIsNoPixelDoubling) {
  const BitmapTemplate& bitmap = Bitmap(GetParam().id);
  const Picture single = Decode(bitmap, bitmap.rows, 1);
  const Picture twice = Decode(bitmap, bitmap.rowsDouble, 2);
  // This keeps the halved coordinates below inside the single-size picture.
  ASSERT_EQ(twice.pixels.size(), 4 * single.pixels.size());
  int differing = 0;
  for (int y = 0; y < twice.height; ++y) {
    for (int x = 0; x < twice.width; ++x) {
      // Each pixel of the single drawing faces a block of 2 by 2 here, so a plain enlargement
      // would give no difference at all.
      differing += twice.at(x, y) != single.at(x / 2, y / 2) ? 1 : 0;
    }
  }
  // More than a twentieth must differ: at least 205 of 4096 pixels for the item images and 260 of
  // 5184 for the About picture.
  EXPECT_GT(differing, static_cast<int>(twice.pixels.size()) / 20);
}

INSTANTIATE_TEST_SUITE_P(Bitmaps, BitmapSizeTest,
                         ::testing::Values(SizeCase{IDB_ITEM_IMAGES, 64, 16},
                                           SizeCase{IDB_ABOUT_PICTURE, 36, 36}),
                         [](const auto& p) { return std::to_string(p.param.id); });

// The index counts the images, each 16 pixels wide, from the left of the strip. A hue in neither
// list is not checked for that image.
struct ImageCase {
  int index;
  std::vector<Hue> shows;
  std::vector<Hue> lacks;
};

void PrintTo(const ImageCase& c, std::ostream* out) { *out << "image " << c.index; }

class ItemImageTest : public ::testing::TestWithParam<ImageCase> {};

// 0 open folder with a green arrow, 1 folder with a blue star, 2 page with red
// letters, 3 page with blue digits: in both drawings.
TEST_P(ItemImageTest, ShowsTheColoursOfWhatItStandsFor) {
  const ImageCase& c = GetParam();
  const BitmapTemplate& bitmap = Bitmap(IDB_ITEM_IMAGES);
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    const Picture picture = Decode(bitmap, scale == 1 ? bitmap.rows : bitmap.rowsDouble, scale);
    // The column ranges below rely on this width, so a wrong one ends the test before pixels are
    // counted.
    ASSERT_EQ(picture.width, 64 * scale);
    // Image 2 at scale 2 starts at 2 * 16 * 2 = 64 and covers the columns 64 to 95.
    const int left = c.index * 16 * scale;
    for (Hue hue : c.shows) {
      // The least count grows with the area: 3 pixels in the single drawing, 12 in the double one.
      EXPECT_GE(CountHue(picture, left, 16 * scale, hue), 3 * scale * scale)
          << "hue " << static_cast<int>(hue);
    }
    for (Hue hue : c.lacks) {
      // A single pixel of a lacking hue is enough to fail.
      EXPECT_EQ(CountHue(picture, left, 16 * scale, hue), 0) << "hue " << static_cast<int>(hue);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Images, ItemImageTest,
    ::testing::Values(ImageCase{0, {Hue::Yellow, Hue::Green}, {Hue::Red, Hue::Blue}},
                      ImageCase{1, {Hue::Yellow, Hue::Blue}, {Hue::Red, Hue::Green}},
                      ImageCase{2, {Hue::White, Hue::Red}, {Hue::Blue, Hue::Green, Hue::Yellow}},
                      ImageCase{3, {Hue::White, Hue::Blue}, {Hue::Red, Hue::Green, Hue::Yellow}}),
    [](const auto& p) { return std::to_string(p.param.index); });

TEST(ItemImages, NoTwoImagesAreAlike) {
  const BitmapTemplate& bitmap = Bitmap(IDB_ITEM_IMAGES);
  const Picture picture = Decode(bitmap, bitmap.rows, 1);
  ASSERT_EQ(picture.width, 64);
  for (int a = 0; a < 4; ++a) {
    // Starting b after a compares each of the six pairs once.
    for (int b = a + 1; b < 4; ++b) {
      int differing = 0;
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
          differing += picture.at(a * 16 + x, y) != picture.at(b * 16 + x, y) ? 1 : 0;
        }
      }
      // At least 17 of the 256 pixels must differ.
      EXPECT_GT(differing, 16) << a << " and " << b;
    }
  }
}

TEST(AboutPicture, IsTealCubesOnAClearGround) {
  const BitmapTemplate& bitmap = Bitmap(IDB_ABOUT_PICTURE);
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    const Picture picture = Decode(bitmap, scale == 1 ? bitmap.rows : bitmap.rowsDouble, scale);
    int opaque = 0;
    int teal = 0;
    for (std::uint32_t argb : picture.pixels) {
      // Only fully clear pixels are left out. A faint one counts as painted, but IsHue rejects it
      // below half opacity, so the comparison of teal with opaque fails for it.
      if ((argb >> 24) == 0) continue;
      ++opaque;
      teal += IsHue(argb, Hue::Teal) ? 1 : 0;
    }
    EXPECT_GT(opaque, static_cast<int>(picture.pixels.size()) / 2) << "the cubes fill the picture";
    EXPECT_EQ(teal, opaque) << "every painted pixel is a shade of teal";
    EXPECT_EQ(picture.at(0, 0) >> 24, 0u) << "the corners stay clear";
  }
}

}  // namespace
