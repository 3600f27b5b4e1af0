/*
 * Both lookups scan the one RootKeys table, so a name and its handle stay paired. TextEquals makes
 * the name lookup case-sensitive, unlike RootByName, which also knows the short forms.
 */
#include "common/engine/root_keys.h"

#include "common/engine/text.h"

const RootKey RootKeys[kRootKeyCount] = {
    {u"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
    {u"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {u"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
    {u"HKEY_USERS", HKEY_USERS},
};

const WCHAR* RootKeyName(HKEY root) {
  for (const RootKey& key : RootKeys) {
    if (key.handle == root) return key.name;
  }
  return nullptr;
}

HKEY RootKeyHandle(const WCHAR* name) {
  if (name == nullptr) return nullptr;
  for (const RootKey& key : RootKeys) {
    if (TextEquals(key.name, name)) return key.handle;
  }
  return nullptr;
}
