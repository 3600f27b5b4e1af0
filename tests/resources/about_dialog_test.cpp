// The About dialog: its three templates and their seven static controls at
// their fixed places.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/dialogs.h"
#include "platform/window_api.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "tests/resources/template_queries.h"

namespace {

// Checks the About templates in two ways: by place, where ControlAt looks up a coordinate, and by
// content, where FindContent recognises a control by what it shows. Each test loops over these
// three ids, fetches the template through Template and names the id in a trace, so that a failure
// tells which screen shape is wrong. The control ids cannot serve for the lookup, because the
// controls share IDC_STATIC.
constexpr int kAboutTemplates[] = {154, 103, 155};
// The blanks are part of the expected text. FindContent compares the whole string, so a title with
// one blank less is not recognised as the title.
constexpr WCHAR kTitle[] = u"Zenvek Handheld Registry Editor             Version 1.0";

// The order gives the numbers seen in failure traces: 0 is Picture, 3 is Heading, 6 is MoreTools.
enum class Content { Picture, Title, Notice, Heading, Build, Welcome, MoreTools };

// One expected control: two positions but a single size, since the size must be the same in all
// three templates.
struct AboutControl {
  Content content;
  short x, y;              // 154 and 103
  short squareX, squareY;  // 155
  short cx, cy;
};

// Between the two sets of places only Picture, Title and Build move, by one unit down, and the
// latter two also by two units to the right.
constexpr AboutControl kControls[] = {
    {Content::Picture, 8, 15, 8, 16, 24, 22},    {Content::Title, 35, 15, 37, 16, 99, 16},
    {Content::Notice, 8, 88, 8, 88, 119, 8},     {Content::Heading, 8, 8, 8, 8, 133, 8},
    {Content::Build, 35, 31, 37, 32, 86, 8},     {Content::Welcome, 8, 42, 8, 42, 131, 16},
    {Content::MoreTools, 8, 60, 8, 60, 129, 29},
};

// ADD_FAILURE marks the test as failed but lets it run on, so a reference must still be returned.
// The static empty template outlives the call and has no controls, so loops over it do nothing.
const DialogTemplate& Template(int id) {
  const DialogTemplate* found = FindDialogTemplate(&HivepadResources, id);
  if (found == nullptr) {
    ADD_FAILURE() << "no dialog template " << id;
    static const DialogTemplate empty = {};
    return empty;
  }
  return *found;
}

TEST(AboutDialog, TemplatesHaveTheCaptionOkButtonStyleAndSize) {
  for (int id : kAboutTemplates) {
    SCOPED_TRACE(id);
    const DialogTemplate& dialog = Template(id);
    EXPECT_TRUE(SameText(dialog.caption, u"About Zenvek Handheld Register Editor"));
    // The style is compared as a whole, so an additional flag fails as well as a missing one.
    EXPECT_EQ(dialog.style, WS_POPUP | WS_CAPTION | DS_SETFONT);
    // This Windows CE style puts the OK button in the caption; the template itself holds static
    // controls and no button.
    EXPECT_EQ(dialog.exStyle, WS_EX_CAPTIONOKBTN);
    EXPECT_EQ(dialog.cx, 142);
    EXPECT_EQ(dialog.cy, 158);
    EXPECT_TRUE(SameText(dialog.fontName, u"System"));
    EXPECT_EQ(dialog.pointSize, 10);
  }
}

// The control standing at a place of the template; null when none does.
const DialogControlTemplate* ControlAt(const DialogTemplate& dialog, short x, short y) {
  for (std::size_t i = 0; i < dialog.controlCount; ++i) {
    // Both coordinates must match exactly, and the first match in template order wins.
    if (dialog.controls[i].x == x && dialog.controls[i].y == y) return &dialog.controls[i];
  }
  return nullptr;
}

// Read from the templates: the line at the title's place.
TEST(AboutDialog, TitleLineHasThirteenBlanksBeforeTheVersion) {
  for (int id : kAboutTemplates) {
    SCOPED_TRACE(id);
    const bool square = id == 155;
    const DialogControlTemplate* line =
        ControlAt(Template(id), square ? 37 : 35, square ? 16 : 15);
    // A failed ASSERT leaves the whole test, so the remaining templates are then not checked. It
    // must come before the pointer is used.
    ASSERT_NE(line, nullptr);
    ASSERT_NE(line->text, nullptr);
    const std::u16string title = line->text;
    const std::size_t version = title.find(u"Version");
    ASSERT_NE(version, std::u16string::npos) << Narrow(line->text);
    // With the version at position 0, version - 1 would wrap around to the largest size_t and the
    // search below would cover the whole string.
    ASSERT_GT(version, 0u);
    const std::size_t lastLetter = title.find_last_not_of(u' ', version - 1);
    ASSERT_NE(lastLetter, std::u16string::npos);
    // The editor's name takes positions 0 to 30 and "Version" starts at 44, so 44 - 30 - 1 = 13
    // blanks.
    EXPECT_EQ(version - lastLetter - 1, 13u) << Narrow(line->text);
    EXPECT_EQ(title, kTitle);
  }
}

// Finds the control that shows the given content, by what it shows.
const DialogControlTemplate* FindContent(const DialogTemplate& dialog, Content content) {
  for (std::size_t i = 0; i < dialog.controlCount; ++i) {
    const DialogControlTemplate& c = dialog.controls[i];
    // A string cannot be built from a null pointer, so a control without text counts as having an
    // empty one.
    const std::u16string text = c.text ? c.text : u"";
    switch (content) {
      case Content::Picture:
        // The type is a number in the low bits of the style, not a flag, so it is masked out
        // before the comparison.
        if ((c.style & SS_TYPEMASK) == SS_BITMAP) return &c;
        break;
      case Content::Title:
        if (text == kTitle) return &c;
        break;
      case Content::Heading:
        if (text == u"About") return &c;
        break;
      case Content::Build:
        if (text == u"Build 1.0.0.1126") return &c;
        break;
      case Content::Welcome:
        if (text == u"Welcome to use Zenvek Registry Editor for PPC!") return &c;
        break;
      case Content::Notice:
        // Notice and MoreTools are told by their geometry, which leaves their wording to
        // MakerLinesNameZenvekAndFitTheirRoom. Moving the notice away from y 88 or changing either
        // height makes this function return null instead of a control at a wrong place.
        if (c.cy == 8 && c.y == 88) return &c;
        break;
      case Content::MoreTools:
        if (c.cy == 29) return &c;
        break;
    }
  }
  return nullptr;
}

TEST(AboutDialog, SevenStaticControlsStandAtTheirPlaces) {
  for (int id : kAboutTemplates) {
    SCOPED_TRACE(id);
    const DialogTemplate& dialog = Template(id);
    // The seven entries of kControls have seven different places. Together with this count,
    // finding each entry at its place leaves no control unaccounted for.
    ASSERT_EQ(dialog.controlCount, 7u);
    for (std::size_t i = 0; i < dialog.controlCount; ++i) {
      EXPECT_TRUE(SameText(dialog.controls[i].className, u"STATIC")) << i;
      EXPECT_EQ(dialog.controls[i].id, IDC_STATIC) << i;
      // Masking with both flags and comparing with both requires the two together while other
      // style bits stay free.
      EXPECT_EQ(dialog.controls[i].style & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE);
    }
    const bool square = id == 155;
    for (const AboutControl& expected : kControls) {
      SCOPED_TRACE(static_cast<int>(expected.content));
      const DialogControlTemplate* control = FindContent(dialog, expected.content);
      ASSERT_NE(control, nullptr);
      EXPECT_EQ(control->x, square ? expected.squareX : expected.x);
      EXPECT_EQ(control->y, square ? expected.squareY : expected.y);
      EXPECT_EQ(control->cx, expected.cx);
      EXPECT_EQ(control->cy, expected.cy);
    }
  }
}

TEST(AboutDialog, PictureShowsBitmap156AndTheTitleIsNotPrefixed) {
  for (int id : kAboutTemplates) {
    SCOPED_TRACE(id);
    const DialogTemplate& dialog = Template(id);
    const DialogControlTemplate* picture = FindContent(dialog, Content::Picture);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->bitmapId, IDB_ABOUT_PICTURE);
    // The id in the control must also lead to a bitmap in the same resource table, or there would
    // be nothing to draw.
    EXPECT_NE(FindBitmapTemplate(&HivepadResources, picture->bitmapId), nullptr);
    const DialogControlTemplate* title = FindContent(dialog, Content::Title);
    ASSERT_NE(title, nullptr);
    // Without SS_NOPREFIX a static control takes an ampersand as the mark of an underlined letter
    // instead of showing it.
    EXPECT_NE(title->style & SS_NOPREFIX, 0u);
  }
}

// The two lines about the maker are ours: they must name the maker, fit the
// room they have, and point to no real web site of anyone else.
TEST(AboutDialog, MakerLinesNameZenvekAndFitTheirRoom) {
  for (int id : kAboutTemplates) {
    SCOPED_TRACE(id);
    const DialogTemplate& dialog = Template(id);
    for (Content content : {Content::Notice, Content::MoreTools}) {
      const DialogControlTemplate* line = FindContent(dialog, content);
      ASSERT_NE(line, nullptr);
      ASSERT_NE(line->text, nullptr);
      const std::u16string text = line->text;
      EXPECT_NE(text.find(u"Zenvek"), std::u16string::npos) << Narrow(line->text);
      EXPECT_EQ(text.find(u"http"), std::u16string::npos);
      EXPECT_EQ(text.find(u"www."), std::u16string::npos);
      // A text line takes 8 units and the division drops the rest. The notice, 8 high and 119
      // wide, has one line and 119 units of room; MoreTools, 29 high and 129 wide, has three lines
      // and 129 * 3 * 0.8 = 309.6 units.
      const int lines = line->cy / 8;
      // Wrapping at word ends wastes some of each line.
      EXPECT_LE(EstimatedTextWidth(line->text), line->cx * lines * (lines > 1 ? 0.8 : 1.0))
          << Narrow(line->text);
    }
  }
}

TEST(AboutDialog, AllThreeTemplatesShowTheSameTexts) {
  const DialogTemplate& portrait = Template(154);
  for (int id : {103, 155}) {
    const DialogTemplate& other = Template(id);
    // Equal counts keep the index below valid in both templates. Controls are compared by index,
    // so their order must agree too.
    ASSERT_EQ(other.controlCount, portrait.controlCount);
    for (std::size_t i = 0; i < portrait.controlCount; ++i) {
      EXPECT_TRUE(SameText(other.controls[i].text, portrait.controls[i].text)) << id << " " << i;
    }
  }
}

}  // namespace
