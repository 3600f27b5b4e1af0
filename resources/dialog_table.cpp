// Every dialog template: id, caption, style, size in dialog units and font,
// with the controls defined in the dialog's own file.
#include <iterator>

#include "platform/dialogs.h"
#include "platform/window_api.h"
#include "resources/resource_ids.h"
#include "resources/tables.h"

namespace {

// DS_SETFONT says that a template names its font, which is why both builders below pass Font and
// FontPoints.
constexpr DWORD DialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
// Leaves out the system menu and the modal frame; About() adds WS_EX_CAPTIONOKBTN, which puts an
// OK button in the caption instead.
constexpr DWORD AboutStyle = WS_POPUP | WS_CAPTION | DS_SETFONT;
constexpr const WCHAR* Font = u"System";
constexpr int FontPoints = 10;

// N is deduced from the array passed in, so the control count follows the array when a control is
// added or removed. A plain pointer would not compile here.
template <std::size_t N>
constexpr DialogTemplate Dialog(int id, const WCHAR* caption, short cx, short cy,
                                const DialogControlTemplate (&controls)[N]) {
  // The 0 is the extended style: these dialogs get no OK button in the caption.
  return {id, caption, DialogStyle, 0, cx, cy, Font, FontPoints, controls, N};
}

// The three About templates share caption, style and size and differ only in id and controls. The
// size has to hold all three sets: the control reaching furthest right, the heading, ends at 8 +
// 133 = 141 of 142 units.
template <std::size_t N>
constexpr DialogTemplate About(int id, const DialogControlTemplate (&controls)[N]) {
  return {id,   u"About Zenvek Handheld Register Editor", AboutStyle, WS_EX_CAPTIONOKBTN, 142, 158,
          Font, FontPoints,                               controls,   N};
}

}  // namespace

// Nine dialogs with three templates each, in the order portrait, landscape, square. The sizes here
// and the positions in each dialog's own file must agree: the New Key landscape field starts at 50
// and is 114 wide, which leaves a margin of 6 in a width of 170. The square multi-line dialog's
// height, 111, is written again in its field's height, 111 - 44 - 6 = 61, so change both together.
// A new template also needs the bound of 27 raised.
const DialogTemplate DialogTable[27] = {
    About(IDD_ABOUT_PORTRAIT, AboutPortraitControls),
    About(IDD_ABOUT_LANDSCAPE, AboutLandscapeControls),
    About(IDD_ABOUT_SQUARE, AboutSquareControls),

    Dialog(IDD_NEW_KEY_PORTRAIT, u"New Key", 141, 150, NewKeyPortraitControls),
    Dialog(IDD_NEW_KEY_LANDSCAPE, u"New Key", 170, 59, NewKeyLandscapeControls),
    Dialog(IDD_NEW_KEY_SQUARE, u"New Key", 142, 90, NewKeySquareControls),

    Dialog(IDD_NEW_STRING_PORTRAIT, u"New String Value", 141, 155, NewStringPortraitControls),
    Dialog(IDD_NEW_STRING_LANDSCAPE, u"New String Value", 187, 94, NewStringLandscapeControls),
    Dialog(IDD_NEW_STRING_SQUARE, u"New String Value", 145, 112, NewStringSquareControls),

    Dialog(IDD_NEW_MULTI_PORTRAIT, u"New Multi Line Value", 131, 130,
           NewMultiLinePortraitControls),
    Dialog(IDD_NEW_MULTI_LANDSCAPE, u"New Multi Line Value", 187, 94,
           NewMultiLineLandscapeControls),
    Dialog(IDD_NEW_MULTI_SQUARE, u"New Multi Line Value", 147, 111, NewMultiLineSquareControls),

    Dialog(IDD_NEW_BINARY_PORTRAIT, u"New Binary Value", 129, 128, NewBinaryPortraitControls),
    Dialog(IDD_NEW_BINARY_LANDSCAPE, u"New Binary Value", 183, 110, NewBinaryLandscapeControls),
    Dialog(IDD_NEW_BINARY_SQUARE, u"New Binary Value", 131, 94, NewBinarySquareControls),

    Dialog(IDD_NEW_DWORD_PORTRAIT, u"New Dword Value", 143, 155, NewDwordPortraitControls),
    Dialog(IDD_NEW_DWORD_LANDSCAPE, u"New Dword Value", 187, 94, NewDwordLandscapeControls),
    Dialog(IDD_NEW_DWORD_SQUARE, u"New Dword Value", 127, 94, NewDwordSquareControls),

    Dialog(IDD_MODIFY_PORTRAIT, u"Motify Value", 145, 146, ModifyPortraitControls),
    Dialog(IDD_MODIFY_LANDSCAPE, u"Modify", 223, 103, ModifyLandscapeControls),
    Dialog(IDD_MODIFY_SQUARE, u"Modify", 154, 101, ModifySquareControls),

    Dialog(IDD_FIND_PORTRAIT, u"Find", 143, 169, FindPortraitControls),
    Dialog(IDD_FIND_LANDSCAPE, u"Find", 199, 66, FindLandscapeControls),
    Dialog(IDD_FIND_SQUARE, u"Find", 155, 100, FindSquareControls),

    Dialog(IDD_GO_TO_KEY_PORTRAIT, u"Go To Key", 141, 150, GoToKeyPortraitControls),
    Dialog(IDD_GO_TO_KEY_LANDSCAPE, u"Go To Key", 199, 90, GoToKeyLandscapeControls),
    Dialog(IDD_GO_TO_KEY_SQUARE, u"Go To Key", 142, 120, GoToKeySquareControls),
};
