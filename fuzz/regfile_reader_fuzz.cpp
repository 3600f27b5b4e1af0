// Fuzz target of the registry text file reader. Whatever the input, the
// reader must neither crash nor read outside it, and what it accepted must
// survive a round trip: written out and read into an empty registry, it is
// written out the same again, once its names are in the file's form. And
// every file the writer writes, whatever its names and texts hold, is told
// as the device's own format.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/registry_store.h"
#include "regfile/engine/reg_file_kind.h"
#include "regfile/engine/reg_import.h"
#include "regfile/engine/reg_text_writer.h"

namespace {

// Deletes every key and value below the four roots.
void EmptyRegistry() {
  for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS}) {
    WCHAR name[kMaxKeyNameUnits + 1];
    for (;;) {
      DWORD units = kMaxKeyNameUnits + 1;
      if (RegEnumKeyExW(root, 0, name, &units, nullptr, nullptr, nullptr, nullptr) !=
              ERROR_SUCCESS ||
          RegDeleteKeyW(root, name) != ERROR_SUCCESS) {
        break;
      }
    }
    static std::vector<WCHAR> valueName(kMaxValueNameUnits + 1);
    for (;;) {
      DWORD units = kMaxValueNameUnits + 1;
      if (RegEnumValueW(root, 0, valueName.data(), &units, nullptr, nullptr, nullptr, nullptr) !=
              ERROR_SUCCESS ||
          RegDeleteValueW(root, valueName.data()) != ERROR_SUCCESS) {
        break;
      }
    }
  }
}

std::string ExportEverything() {
  StringSink sink;
  if (WriteAllRootsText(sink).status != ExportStatus::Ok) std::abort();
  return sink.text;
}

// Empties the registry, reads text into it and writes everything out.
std::string ReadBackAndExport(const std::string& text) {
  EmptyRegistry();
  const ImportOutcome outcome =
      ImportRegistryText(reinterpret_cast<const unsigned char*>(text.data()), text.size());
  if (outcome.status != ImportStatus::Ok || outcome.skipped != 0) std::abort();
  return ExportEverything();
}

void MustBeTheDevicesFormat(const std::string& text) {
  if (RegFileKindOfText(text) != RegFileKind::Device) std::abort();
}

// A value named by the input's first line, its text the rest, written out.
void WriteNamesAndTextsOfTheInput(const std::vector<unsigned char>& input) {
  EmptyRegistry();
  std::size_t split = 0;
  while (split < input.size() && input[split] != '\n') ++split;
  std::u16string name(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(split));
  if (name.size() > kMaxValueNameUnits) name.resize(kMaxValueNameUnits);
  std::vector<BYTE> text;
  for (std::size_t i = split; i < input.size(); ++i) text.insert(text.end(), {input[i], 0});
  text.insert(text.end(), {0, 0});
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_USERS, u"\\Fuzz", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    std::abort();
  }
  RegSetValueExW(key, name.c_str(), 0, REG_SZ, text.data(), static_cast<DWORD>(text.size()));
  RegSetValueExW(key, u"next", 0, REG_BINARY, input.data(), static_cast<DWORD>(input.size()));
  RegCloseKey(key);
  MustBeTheDevicesFormat(ExportEverything());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool opened = RegistryStoreOpen(":memory:", nullptr, 0).status == StoreOpenStatus::Ok;
  if (!opened) std::abort();
  // A buffer of the input's exact size, so that reading past it is caught.
  std::vector<unsigned char> input(data, data + size);
  EmptyRegistry();
  if (ImportRegistryText(input.data(), input.size()).status != ImportStatus::Ok) std::abort();
  const std::string first = ExportEverything();
  MustBeTheDevicesFormat(first);

  // What was written reads back without a line skipped. Names in the file
  // may differ from the names they were written for (a unit is written as
  // its low byte, and a byte that cannot stand in the file as another), so
  // keys may come back in another order and two names may become one; but
  // the file they make then reads back to itself.
  const std::string second = ReadBackAndExport(first);
  if (second != first && ReadBackAndExport(second) != second) std::abort();
  WriteNamesAndTextsOfTheInput(input);
  return 0;
}
