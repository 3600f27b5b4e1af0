/*
 * Image lists live in a process-wide map keyed by their own address, and icons and pictures are
 * handed out from them by index. ImageList_Add cuts a bitmap into tiles and stores each one as a
 * picture and as a ready-made icon, in two vectors that share one index and must grow together.
 * Lookups go through FindList, so an unregistered handle is reported as a failure or an empty
 * answer. The pointers handed out lead into those vectors: a later add may move the elements, and
 * destroying the list ends them.
 */
#include "platform/shell/image_list.h"

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/controls.h"

namespace shell {
namespace {

// Larger images are a caller's mistake, not artwork for a small screen.
constexpr int kMaxImageSide = 1024;

struct ImageListObject {
  int width = 0;
  int height = 0;
  std::vector<Picture> pictures;
  std::vector<QIcon> icons;
};

std::unordered_map<const void*, std::unique_ptr<ImageListObject>>& LiveLists() {
  static std::unordered_map<const void*, std::unique_ptr<ImageListObject>> lists;
  return lists;
}

ImageListObject* FindList(HIMAGELIST list) {
  const auto found = LiveLists().find(list);
  return found == LiveLists().end() ? nullptr : found->second.get();
}

// Testing pictures alone also covers icons, because both vectors have the same length between
// calls.
bool HasImage(const ImageListObject* list, int index) {
  return list != nullptr && index >= 0 &&
         static_cast<std::size_t>(index) < list->pictures.size();
}

}  // namespace

const QIcon* ImageListIcon(HIMAGELIST list, int index) {
  ImageListObject* object = FindList(list);
  return HasImage(object, index) ? &object->icons[static_cast<std::size_t>(index)] : nullptr;
}

const Picture* ImageListPicture(HIMAGELIST list, int index) {
  ImageListObject* object = FindList(list);
  return HasImage(object, index) ? &object->pictures[static_cast<std::size_t>(index)] : nullptr;
}

QSize ImageListImageSize(HIMAGELIST list) {
  const ImageListObject* object = FindList(list);
  return object ? QSize(object->width, object->height) : QSize();
}

}  // namespace shell

HIMAGELIST ImageList_Create(int width, int height, UINT /*flags*/, int initial, int /*grow*/) {
  if (width <= 0 || height <= 0 || width > shell::kMaxImageSide ||
      height > shell::kMaxImageSide) {
    return nullptr;
  }
  auto list = std::make_unique<shell::ImageListObject>();
  list->width = width;
  list->height = height;
  // This only sets storage aside; the list starts empty, and a hint outside 1 to 256 is ignored.
  if (initial > 0 && initial <= 256) list->pictures.reserve(static_cast<std::size_t>(initial));
  auto* handle = reinterpret_cast<HIMAGELIST>(list.get());
  shell::LiveLists().emplace(handle, std::move(list));
  return handle;
}

// Cuts the bitmap into as many whole images as fit side by side; the list
// keeps its own copies, so the bitmap may be deleted afterwards.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP /*mask*/) {
  shell::ImageListObject* object = shell::FindList(list);
  const shell::Picture* picture = shell::FindBitmapPicture(image);
  if (object == nullptr || picture == nullptr) return -1;
  const QImage& strip = picture->normal;
  // The division drops a partial image: a strip 50 wide cut into 16s gives 3 and leaves 2 pixels
  // over.
  const int count = strip.width() / object->width;
  if (count <= 0 || strip.height() < object->height) return -1;
  const QImage doubledStrip = shell::DoubledImage(*picture);
  const int first = static_cast<int>(object->pictures.size());
  for (int i = 0; i < count; ++i) {
    shell::Picture cut;
    cut.normal = strip.copy(i * object->width, 0, object->width, object->height);
    // Offsets double along with the sizes: image 2 of width 16 starts at 32 in the strip and at 64
    // here.
    cut.doubled = doubledStrip.copy(2 * i * object->width, 0, 2 * object->width,
                                    2 * object->height);
    // The icon has to be built before cut is moved into pictures.
    object->icons.push_back(shell::IconFromPicture(cut));
    object->pictures.push_back(std::move(cut));
  }
  // The new images are numbered from here: adding 3 to a list of 4 returns 4.
  return first;
}

int ImageList_GetImageCount(HIMAGELIST list) {
  const shell::ImageListObject* object = shell::FindList(list);
  return object ? static_cast<int>(object->pictures.size()) : 0;
}

BOOL ImageList_Destroy(HIMAGELIST list) {
  return shell::LiveLists().erase(list) > 0 ? TRUE : FALSE;
}
