// Building blocks of the dialog templates: one function per kind of control,
// each with the styles every dialog uses for it. Positions and sizes are in
// dialog units.
#pragma once

#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/window_api.h"
#include "resources/resource_ids.h"

namespace dialog_controls {

constexpr DWORD LabelStyle = WS_CHILD | WS_VISIBLE | SS_LEFT;
constexpr DWORD FieldStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
constexpr DWORD MultiLineFieldStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT |
                                      ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL;
// Wide enough screens let the multi-line field scroll sideways too.
constexpr DWORD WideMultiLineFieldStyle = MultiLineFieldStyle | ES_AUTOHSCROLL | WS_HSCROLL;

// Heights shared by all templates.
constexpr short LabelHeight = 8;
constexpr short FieldHeight = 12;
constexpr short ButtonHeight = 14;
constexpr short CheckBoxHeight = 10;

constexpr DialogControlTemplate Label(const WCHAR* text, short x, short y, short cx,
                                      short cy = LabelHeight, DWORD extraStyle = 0) {
  return {u"STATIC", text, IDC_STATIC, x, y, cx, cy, LabelStyle | extraStyle, 0, 0};
}

constexpr DialogControlTemplate Picture(int bitmapId, short x, short y, short cx, short cy) {
  return {u"STATIC", nullptr, IDC_STATIC, x, y, cx, cy, WS_CHILD | WS_VISIBLE | SS_BITMAP, 0,
          bitmapId};
}

constexpr DialogControlTemplate Field(int id, short x, short y, short cx,
                                      DWORD extraStyle = 0) {
  return {u"EDIT", u"", id, x, y, cx, FieldHeight, FieldStyle | extraStyle, 0, 0};
}

constexpr DialogControlTemplate MultiLineField(int id, short x, short y, short cx, short cy,
                                               DWORD style) {
  return {u"EDIT", u"", id, x, y, cx, cy, style, 0, 0};
}

constexpr DialogControlTemplate Button(const WCHAR* text, int id, short x, short y, short cx,
                                       DWORD kind) {
  return {u"BUTTON", text, id, x, y, cx, ButtonHeight, WS_CHILD | WS_VISIBLE | WS_TABSTOP | kind,
          0, 0};
}

constexpr DialogControlTemplate GroupBox(const WCHAR* text, short x, short y, short cx,
                                         short cy) {
  return {u"BUTTON", text, IDC_STATIC, x, y, cx, cy, WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0, 0};
}

constexpr DialogControlTemplate CheckBox(const WCHAR* text, int id, short x, short y, short cx) {
  return {u"BUTTON",     text, id, x, y, cx, CheckBoxHeight,
          WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
          0,          0};
}

// A one-column list to pick from (report view, one row at a time).
constexpr DialogControlTemplate PickList(int id, short x, short y, short cx, short cy) {
  return {u"SysListView32", u"", id, x, y, cx, cy,
          WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL, 0, 0};
}

}  // namespace dialog_controls
