/*
 * Bitmap handles are the addresses of heap objects held in one process-wide map, so a handle is
 * live just as long as its address is a key there. LoadBitmapW finds a template by numeric id, has
 * its rows of characters painted through a 256-entry palette and registers the result;
 * DeleteObject takes it out again, which frees the images. Bitmap lookups search the map before
 * anything is dereferenced, so an unregistered handle gives null. The white brush is a static
 * object outside the map and is recognised by its address.
 */
#include "platform/shell/gdi_objects.h"

#include <QPixmap>
#include <array>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "platform/controls.h"
#include "platform/window_api.h"

namespace shell {
namespace {

// Pixel art larger than this is a broken template, not a picture.
constexpr int kMaxArtSide = 4096;

enum class GdiKind { Bitmap, Brush };

struct GdiObject {
  GdiKind kind;
  Picture picture;  // bitmaps
  QRgb colour = 0;  // brushes
};

std::unordered_map<const void*, std::unique_ptr<GdiObject>>& LiveObjects() {
  static std::unordered_map<const void*, std::unique_ptr<GdiObject>> objects;
  return objects;
}

GdiObject& WhiteBrush() {
  static GdiObject brush{GdiKind::Brush, {}, qRgb(255, 255, 255)};
  return brush;
}

HGDIOBJ HandleOf(GdiObject* object) { return reinterpret_cast<HGDIOBJ>(object); }

// Paints rows of palette characters; characters without an entry (and rows
// cut short) stay transparent.
QImage PaintArt(const std::array<QRgb, 256>& palette, const char* const* rows, int width,
                int height) {
  // A double-size drawing arrives with its sides already doubled, so a template wider or higher
  // than 2048 gets none and is scaled up by DoubledImage instead.
  if (rows == nullptr || width <= 0 || height <= 0 || width > kMaxArtSide ||
      height > kMaxArtSide) {
    return {};
  }
  QImage image(width, height, QImage::Format_ARGB32);
  if (image.isNull()) return {};
  image.fill(Qt::transparent);
  for (int y = 0; y < height; ++y) {
    const char* row = rows[y];
    if (row == nullptr) continue;
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    // The zero test keeps a short row from being read past its terminator: 3 characters in an
    // 8-wide picture paint pixels 0 to 2.
    for (int x = 0; x < width && row[x] != 0; ++x) {
      // Plain char may be signed; the cast keeps characters above 127 from giving a negative
      // index.
      line[x] = palette[static_cast<unsigned char>(row[x])];
    }
  }
  return image;
}

}  // namespace

Picture PictureFromTemplate(const BitmapTemplate& bitmap) {
  std::array<QRgb, 256> palette{};
  palette.fill(qRgba(0, 0, 0, 0));
  if (bitmap.palette != nullptr) {
    for (std::size_t i = 0; i < bitmap.paletteCount; ++i) {
      palette[static_cast<unsigned char>(bitmap.palette[i].key)] = bitmap.palette[i].argb;
    }
  }
  Picture picture;
  picture.normal = PaintArt(palette, bitmap.rows, bitmap.width, bitmap.height);
  // A non-null normal image proves that width and height are in range, so doubling them cannot
  // overflow.
  if (!picture.normal.isNull() && bitmap.rowsDouble != nullptr) {
    picture.doubled = PaintArt(palette, bitmap.rowsDouble, 2 * bitmap.width, 2 * bitmap.height);
  }
  return picture;
}

const Picture* FindBitmapPicture(HBITMAP bitmap) {
  const auto found = LiveObjects().find(bitmap);
  if (found == LiveObjects().end() || found->second->kind != GdiKind::Bitmap) return nullptr;
  return &found->second->picture;
}

QImage DoubledImage(const Picture& picture) {
  if (!picture.doubled.isNull()) return picture.doubled;
  if (picture.normal.isNull()) return {};
  return picture.normal.scaled(picture.normal.size() * 2, Qt::IgnoreAspectRatio,
                               Qt::FastTransformation);
}

QIcon IconFromPicture(const Picture& picture) {
  QIcon icon;
  if (picture.normal.isNull()) return icon;
  icon.addPixmap(QPixmap::fromImage(picture.normal));
  icon.addPixmap(QPixmap::fromImage(DoubledImage(picture)));
  return icon;
}

}  // namespace shell

HBITMAP LoadBitmapW(HINSTANCE instance, const WCHAR* name) {
  // The pointer value itself is the id, so name is compared as a number and not dereferenced.
  const auto value = reinterpret_cast<std::uintptr_t>(name);
  // Only numeric ids name bitmaps here.
  if (value == 0 || value > 0xFFFF) return nullptr;
  const BitmapTemplate* art = FindBitmapTemplate(instance, static_cast<int>(value));
  if (art == nullptr) return nullptr;
  auto object = std::make_unique<shell::GdiObject>();
  object->kind = shell::GdiKind::Bitmap;
  object->picture = shell::PictureFromTemplate(*art);
  if (object->picture.normal.isNull()) return nullptr;
  // The address is taken before the move empties object; it serves as both key and handle.
  shell::GdiObject* raw = object.get();
  shell::LiveObjects().emplace(raw, std::move(object));
  return shell::HandleOf(raw);
}

BOOL DeleteObject(HGDIOBJ object) {
  if (object == nullptr) return FALSE;
  if (object == shell::HandleOf(&shell::WhiteBrush())) return TRUE;  // stock: never freed
  // Erasing destroys the object, so pointers from FindBitmapPicture end here. A second delete of
  // the handle finds no key and gives FALSE.
  return shell::LiveObjects().erase(object) > 0 ? TRUE : FALSE;
}

HGDIOBJ GetStockObject(int object) {
  if (object == WHITE_BRUSH) return shell::HandleOf(&shell::WhiteBrush());
  return nullptr;
}
