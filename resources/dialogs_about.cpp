// The About dialog: the picture, the name and version, a welcome and two
// lines about the maker. The square template sits the picture and the lines
// beside it one unit lower.
#include "resources/dialog_controls.h"
#include "resources/tables.h"

using namespace dialog_controls;

namespace {

// The thirteen blanks set the version apart from the name.
constexpr const WCHAR* Title = u"Zenvek Handheld Registry Editor             Version 1.0";
constexpr const WCHAR* Notice = u"Copyright (C) Zenvek";
constexpr const WCHAR* Heading = u"About";
constexpr const WCHAR* Build = u"Build 1.0.0.1126";
constexpr const WCHAR* Welcome = u"Welcome to use Zenvek Registry Editor for PPC!";
constexpr const WCHAR* MoreTools = u"More Zenvek tools for your device are waiting at zenvek.example.";

}  // namespace

const DialogControlTemplate AboutPortraitControls[7] = {
    Picture(IDB_ABOUT_PICTURE, 8, 15, 24, 22),
    Label(Title, 35, 15, 99, 16, SS_NOPREFIX),
    Label(Notice, 8, 88, 119),
    Label(Heading, 8, 8, 133),
    Label(Build, 35, 31, 86),
    Label(Welcome, 8, 42, 131, 16),
    Label(MoreTools, 8, 60, 129, 29),
};

const DialogControlTemplate AboutLandscapeControls[7] = {
    Picture(IDB_ABOUT_PICTURE, 8, 15, 24, 22),
    Label(Title, 35, 15, 99, 16, SS_NOPREFIX),
    Label(Notice, 8, 88, 119),
    Label(Heading, 8, 8, 133),
    Label(Build, 35, 31, 86),
    Label(Welcome, 8, 42, 131, 16),
    Label(MoreTools, 8, 60, 129, 29),
};

const DialogControlTemplate AboutSquareControls[7] = {
    Picture(IDB_ABOUT_PICTURE, 8, 16, 24, 22),
    Label(Title, 37, 16, 99, 16, SS_NOPREFIX),
    Label(Notice, 8, 88, 119),
    Label(Heading, 8, 8, 133),
    Label(Build, 37, 32, 86),
    Label(Welcome, 8, 42, 131, 16),
    Label(MoreTools, 8, 60, 129, 29),
};
