// Fuzz target of the desktop registry file reader: any bytes are read in
// both modes into a fresh in-memory registry. Nothing may crash; a check
// and an application agree; a refused file changes nothing; and what was
// applied, written out and read back, writes out the same again. Every
// file the writer writes, whatever its names and texts hold, is told as
// the desktop's format, also saved in 8 bits where its text allows.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry_store.h"
#include "regfile/engine/desktop_format.h"
#include "regfile/engine/reg_file_kind.h"

namespace {

const std::vector<DesktopExportStart> kEverything = {{HKEY_CLASSES_ROOT, u""},
                                                     {HKEY_CURRENT_USER, u""},
                                                     {HKEY_LOCAL_MACHINE, u""},
                                                     {HKEY_USERS, u""}};

std::string Written() {
  std::string bytes;
  if (!WriteDesktopRegistryText(kEverything, &bytes).ok) bytes = "(refused)";
  return bytes;
}

void OpenEmpty() {
  RegistryStoreClose();
  if (RegistryStoreOpen(":memory:", nullptr, 0).status != StoreOpenStatus::Ok) std::abort();
}

void MustBeTheDesktopsFormat(const std::string& written) {
  if (RegFileKindOfText(written) != RegFileKind::Desktop) std::abort();
  std::string eightBit;
  for (std::size_t i = 2; i + 1 < written.size(); i += 2) {
    if (written[i + 1] != 0) return;
    eightBit += written[i];
  }
  if (RegFileKindOfText(eightBit) != RegFileKind::Desktop) std::abort();
}

// A value named by the input's first line, its text the rest, written out.
void WriteNamesAndTextsOfTheInput(std::string_view bytes) {
  OpenEmpty();
  const std::size_t split = std::min(bytes.find('\n'), bytes.size());
  std::u16string name;
  for (const char byte : bytes.substr(0, split)) name.push_back(static_cast<unsigned char>(byte));
  if (name.size() > kMaxValueNameUnits) name.resize(kMaxValueNameUnits);
  std::vector<BYTE> text;
  for (const char byte : bytes.substr(split)) text.insert(text.end(), {static_cast<BYTE>(byte), 0});
  text.insert(text.end(), {0, 0});
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_USERS, u"\\Fuzz", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != 0) {
    std::abort();
  }
  RegSetValueExW(key, name.c_str(), 0, REG_SZ, text.data(), static_cast<DWORD>(text.size()));
  // The text may be shorter than a DWORD (an empty rest is two bytes).
  BYTE number[4] = {};
  std::copy_n(text.begin(), std::min<std::size_t>(text.size(), sizeof number), number);
  RegSetValueExW(key, u"next", 0, REG_DWORD, number, sizeof number);
  RegCloseKey(key);
  const std::string written = Written();
  if (written != "(refused)") MustBeTheDesktopsFormat(written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  (void)RegFileKindOfText(bytes);
  OpenEmpty();
  const std::string empty = Written();

  // Strict: all or nothing.
  DesktopReadOptions strict;
  strict.strict = true;
  const DesktopFileResult strictCheck = CheckDesktopRegistryText(bytes, strict);
  const DesktopFileResult strictApply = ApplyDesktopRegistryText(bytes, strict);
  if (strictCheck.ok != strictApply.ok && !strictApply.storeFailed) std::abort();
  if (!strictApply.ok && !strictApply.storeFailed && Written() != empty) std::abort();

  // Skipping: the same lines skipped by the check and the application.
  OpenEmpty();
  std::size_t reported = 0;
  DesktopReadOptions skipping;
  skipping.onSkipped = [&reported](long line, const std::string& why) {
    if (line < 1 || why.empty()) std::abort();
    ++reported;
  };
  const DesktopFileResult check = CheckDesktopRegistryText(bytes, skipping);
  const std::size_t reportedByCheck = reported;
  reported = 0;
  const DesktopFileResult apply = ApplyDesktopRegistryText(bytes, skipping);
  if (apply.storeFailed) {
    RegistryStoreClose();
    return 0;
  }
  if (check.ok != apply.ok || check.skipped != apply.skipped) std::abort();
  if (reportedByCheck != check.skipped || reported != apply.skipped) std::abort();
  if (strictCheck.ok && check.skipped != 0) std::abort();

  // What the writer writes reads back to itself once read a first time.
  const std::string first = Written();
  if (first != "(refused)") {
    MustBeTheDesktopsFormat(first);
    OpenEmpty();
    if (!ApplyDesktopRegistryText(first).ok) std::abort();
    const std::string second = Written();
    OpenEmpty();
    const DesktopFileResult again = ApplyDesktopRegistryText(second);
    if (!again.ok || again.skipped != 0) std::abort();
    if (Written() != second) std::abort();
  }
  WriteNamesAndTextsOfTheInput(bytes);
  RegistryStoreClose();
  return 0;
}
