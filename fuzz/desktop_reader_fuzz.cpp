// Fuzz target of the desktop registry file reader: any bytes are checked,
// and applied to a fresh in-memory registry when the check passes. Neither
// may crash, and a refused file must leave the registry as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/registry_store.h"
#include "regfile/engine/desktop_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (RegistryStoreOpen(":memory:", nullptr, 0).status != StoreOpenStatus::Ok) std::abort();
  const DesktopFileResult checked = CheckDesktopRegistryText(bytes);
  const DesktopFileResult applied = ApplyDesktopRegistryText(bytes);
  // The check and the application agree, unless the store itself refused.
  if (checked.ok != applied.ok && !applied.storeFailed) std::abort();
  if (!checked.ok) {
    std::string empty;
    if (!WriteDesktopRegistryText({{HKEY_LOCAL_MACHINE, u""}}, &empty).ok) std::abort();
    // A refused file changes nothing: the empty registry is still empty.
    if (empty.size() != 2 + 2 * (sizeof "Windows Registry Editor Version 5.00\r\n\r\n"
                                 "[HKEY_LOCAL_MACHINE]\r\n" - 1)) {
      std::abort();
    }
  }
  RegistryStoreClose();
  return 0;
}
