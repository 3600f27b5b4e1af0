// Registry functions: the device's registry as a tree of keys under four
// roots, each key holding named values of a type code and raw bytes.
//
// Semantics every caller relies on:
// - Paths: components separated by one backslash; a leading backslash is
//   ignored; an empty or null subkey names the key itself. Empty components
//   (doubled or trailing backslash), names over 255 units and paths deeper
//   than 512 levels are refused with ERROR_BAD_PATHNAME.
// - Names compare case-insensitively and keep the case they were created
//   with. Subkeys enumerate in case-insensitive name order, values in
//   creation order; the order is stable while nothing changes.
// - Sizes: name lengths in and out are in UTF-16 units, data sizes in bytes.
// - Closed or unknown handles give ERROR_INVALID_HANDLE; a handle whose key
//   has been deleted gives ERROR_KEY_DELETED on every call but close.
// - An empty or null subkey opens (or creates) a new handle to the key
//   itself, for a root too; every handle returned is the caller's to close.
// - Value names longer than kMaxValueNameUnits, data over
//   kMaxValueDataBytes and a null data pointer with a nonzero size give
//   ERROR_INVALID_PARAMETER. A failing store gives ERROR_WRITE_FAULT or
//   ERROR_OUTOFMEMORY (RegistryStoreLastFailure says why); every call
//   changes all it should or nothing.
#pragma once

#include "platform/win_types.h"

// The four roots, always open, closing them is harmless.
inline HKEY const HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(std::uintptr_t{0x80000000u});
inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(std::uintptr_t{0x80000001u});
inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(std::uintptr_t{0x80000002u});
inline HKEY const HKEY_USERS = reinterpret_cast<HKEY>(std::uintptr_t{0x80000003u});

// Value types.
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;

// Access masks (accepted and not enforced: the device has one user).
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

// RegCreateKeyExW dispositions.
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

constexpr DWORD kMaxKeyNameUnits = 255;      // one key name component
constexpr DWORD kMaxValueNameUnits = 16383;  // one value name
constexpr DWORD kMaxKeyDepth = 512;          // components below a root
constexpr DWORD kMaxValueDataBytes = 4u * 1024u * 1024u;

LONG RegOpenKeyExW(HKEY key, const WCHAR* subKey, DWORD options, REGSAM access, HKEY* result);
LONG RegCreateKeyExW(HKEY key, const WCHAR* subKey, DWORD reserved, const WCHAR* keyClass,
                     DWORD options, REGSAM access, void* security, HKEY* result,
                     DWORD* disposition);
LONG RegCloseKey(HKEY key);

// On entry *nameUnits is the buffer's capacity in units, terminator
// included; on success it is the name's length without the terminator.
// When the name does not fit: ERROR_MORE_DATA, the buffer is left untouched
// and *nameUnits is unchanged. keyClass is always returned empty.
LONG RegEnumKeyExW(HKEY key, DWORD index, WCHAR* name, DWORD* nameUnits, DWORD* reserved,
                   WCHAR* keyClass, DWORD* classUnits, FILETIME* lastWriteTime);

// As above for the name; *dataBytes is the buffer's size in bytes on entry
// and the data's size on return. With data null only the size is returned.
// When the name or the data does not fit: ERROR_MORE_DATA, neither buffer is
// written, and *dataBytes holds the size the data needs.
LONG RegEnumValueW(HKEY key, DWORD index, WCHAR* name, DWORD* nameUnits, DWORD* reserved,
                   DWORD* type, BYTE* data, DWORD* dataBytes);

// Every out-parameter is optional. Name lengths are in units without the
// terminator; the longest data is in bytes.
LONG RegQueryInfoKeyW(HKEY key, WCHAR* keyClass, DWORD* classUnits, DWORD* reserved,
                      DWORD* subKeys, DWORD* maxSubKeyUnits, DWORD* maxClassUnits,
                      DWORD* values, DWORD* maxValueNameUnits, DWORD* maxValueBytes,
                      DWORD* securityDescriptorBytes, FILETIME* lastWriteTime);

// name null or empty: the unnamed value. With data null only type and size
// are returned; when the data does not fit: ERROR_MORE_DATA and the size.
LONG RegQueryValueExW(HKEY key, const WCHAR* name, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* dataBytes);
LONG RegSetValueExW(HKEY key, const WCHAR* name, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD dataBytes);
LONG RegDeleteValueW(HKEY key, const WCHAR* name);

// Removes the key with everything below it in one step. A root itself (an
// empty path below a root handle) is never deleted: ERROR_ACCESS_DENIED.
// An empty path below an opened key deletes that key.
LONG RegDeleteKeyW(HKEY key, const WCHAR* subKey);
