// Every dialog exists in its portrait, landscape and square templates with
// the caption, size, style and font the program expects, and with its fields
// at their ids.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <vector>

#include "platform/dialogs.h"
#include "platform/window_api.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "tests/resources/template_queries.h"

namespace {

// Compares the dialog templates with one table of expectations, DialogExpectations, and adds
// special checks for single dialogs. Each table entry describes one dialog in three shapes, and
// the parameterised tests walk them by the index 0, 1, 2 in the order portrait, landscape, square.
// Controls are found by id or by text through the shared template queries. The table also supplies
// the ids for the check that the resource table holds exactly the expected templates, so a new
// dialog must be entered there.
enum class Shape { Portrait, Landscape, Square };
// ReadOnly is tested as WS_DISABLED, not as an edit style; such a field must also be single-line
// and scroll sideways.
enum class FieldKind { SingleLine, MultiLine, ReadOnly };

// One edit field and the label that must exist beside it. The same label, id and kind apply to the
// three shapes of the dialog.
struct FieldExpectation {
  const WCHAR* label;
  int id;
  FieldKind kind;
};

// The arrays run in parallel: the same index selects the id, caption and size of one shape. The
// name is also the test's suffix, so it must be unique and made of letters and digits, and some
// tests use it to pick out a dialog.
struct DialogExpectation {
  const char* name;
  int ids[3];  // portrait, landscape, square
  const WCHAR* captions[3];
  // For each shape the width, then the height, in dialog units.
  short sizes[3][2];
  // Listed from top to bottom, because FieldsFollowEachOtherFromTheTop takes this order as the
  // expected one.
  std::vector<FieldExpectation> fields;
};

constexpr Shape kShapes[] = {Shape::Portrait, Shape::Landscape, Shape::Square};
// The full style, compared for equality, so that a surplus flag fails too.
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
// The least a field must have; it is used as a mask, and further edit styles may be present.
constexpr DWORD kFieldStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP;

// Built on the first call and kept until the program ends, so the references handed out stay valid
// for the tests that loop over it.
const std::vector<DialogExpectation>& DialogExpectations() {
  static const std::vector<DialogExpectation> expectations = {
      {"NewKey",
       {114, 156, 157},
       {u"New Key", u"New Key", u"New Key"},
       {{141, 150}, {170, 59}, {142, 90}},
       {{u"Key Name", 1001, FieldKind::SingleLine}}},
      {"NewString",
       {124, 152, 153},
       {u"New String Value", u"New String Value", u"New String Value"},
       {{141, 155}, {187, 94}, {145, 112}},
       {{u"String Value Name", 1003, FieldKind::SingleLine},
        {u"String Value Data", 1004, FieldKind::SingleLine}}},
      {"NewMultiLine",
       {126, 146, 149},
       {u"New Multi Line Value", u"New Multi Line Value", u"New Multi Line Value"},
       {{131, 130}, {187, 94}, {147, 111}},
       {{u"Multi Line string Name", 1008, FieldKind::SingleLine},
        {u"Multi Line String Value", 1009, FieldKind::MultiLine}}},
      {"NewBinary",
       {147, 125, 150},
       {u"New Binary Value", u"New Binary Value", u"New Binary Value"},
       {{129, 128}, {183, 110}, {131, 94}},
       {{u"Binary Name", 1005, FieldKind::SingleLine},
        {u"Binary Value", 1006, FieldKind::SingleLine}}},
      {"NewDword",
       {127, 148, 151},
       {u"New Dword Value", u"New Dword Value", u"New Dword Value"},
       {{143, 155}, {187, 94}, {127, 94}},
       {{u"DWORD Value Name ", 1010, FieldKind::SingleLine},
        {u"DWORD Value Data", 1011, FieldKind::SingleLine}}},
      {"Modify",
       {141, 144, 145},
       {u"Motify Value", u"Modify", u"Modify"},
       {{145, 146}, {223, 103}, {154, 101}},
       {{u"Name", 1025, FieldKind::ReadOnly},
        {u"Type", 1026, FieldKind::ReadOnly},
        {u"Data", 1028, FieldKind::SingleLine}}},
      {"Find",
       {128, 142, 143},
       {u"Find", u"Find", u"Find"},
       {{143, 169}, {199, 66}, {155, 100}},
       {{u"Search Target", 1014, FieldKind::SingleLine}}},
      {"GoToKey",
       {158, 159, 160},
       {u"Go To Key", u"Go To Key", u"Go To Key"},
       {{141, 150}, {199, 90}, {142, 120}},
       {{u"Key Path", 1029, FieldKind::SingleLine}}},
  };
  return expectations;
}

// An unknown id fails the test but does not end it. The caller gets a static template without
// controls, so its lookups come up empty and its own assertions stop it.
const DialogTemplate& Template(int id) {
  const DialogTemplate* found = FindDialogTemplate(&HivepadResources, id);
  if (found == nullptr) {
    ADD_FAILURE() << "no dialog template " << id;
    static const DialogTemplate empty = {};
    return empty;
  }
  return *found;
}

void PrintTo(const DialogExpectation& want, std::ostream* out) { *out << want.name; }

class DialogExpectationTest : public ::testing::TestWithParam<DialogExpectation> {};

TEST_P(DialogExpectationTest, EveryShapeHasItsCaptionSizeStyleAndFont) {
  const DialogExpectation& want = GetParam();
  for (int shape = 0; shape < 3; ++shape) {
    SCOPED_TRACE(want.ids[shape]);
    const DialogTemplate& dialog = Template(want.ids[shape]);
    // The template must carry the id it was looked up by.
    EXPECT_EQ(dialog.id, want.ids[shape]);
    EXPECT_TRUE(SameText(dialog.caption, want.captions[shape])) << Narrow(dialog.caption);
    EXPECT_EQ(dialog.cx, want.sizes[shape][0]);
    EXPECT_EQ(dialog.cy, want.sizes[shape][1]);
    EXPECT_EQ(dialog.style, kDialogStyle);
    EXPECT_EQ(dialog.exStyle, 0u);
    EXPECT_TRUE(SameText(dialog.fontName, u"System"));
    EXPECT_EQ(dialog.pointSize, 10);
  }
}

TEST_P(DialogExpectationTest, EveryShapeHasEachFieldWithItsLabel) {
  const DialogExpectation& want = GetParam();
  for (int shape = 0; shape < 3; ++shape) {
    SCOPED_TRACE(want.ids[shape]);
    const DialogTemplate& dialog = Template(want.ids[shape]);
    for (const FieldExpectation& field : want.fields) {
      SCOPED_TRACE(field.id);
      const DialogControlTemplate* edit = ControlById(dialog, field.id);
      ASSERT_NE(edit, nullptr);
      EXPECT_TRUE(SameText(edit->className, u"EDIT"));
      EXPECT_EQ(edit->style & kFieldStyle, kFieldStyle);
      // Comparing two truth values checks both directions: a ReadOnly field must be disabled, and
      // a field of another kind must not be.
      EXPECT_EQ((edit->style & WS_DISABLED) != 0, field.kind == FieldKind::ReadOnly);
      EXPECT_EQ((edit->style & ES_MULTILINE) != 0, field.kind == FieldKind::MultiLine);
      if (field.kind != FieldKind::MultiLine) {
        EXPECT_NE(edit->style & ES_AUTOHSCROLL, 0u) << "single-line fields scroll sideways";
      }

      const DialogControlTemplate* label = ControlByText(dialog, field.label);
      ASSERT_NE(label, nullptr) << Narrow(field.label);
      EXPECT_TRUE(SameText(label->className, u"STATIC"));
      EXPECT_EQ(label->id, IDC_STATIC);
      // SS_LEFT is 0, so it cannot be tested as a flag; the type bits are cut out and compared.
      EXPECT_EQ(label->style & SS_TYPEMASK, SS_LEFT);
    }
  }
}

TEST_P(DialogExpectationTest, FieldsFollowEachOtherFromTheTop) {
  const DialogExpectation& want = GetParam();
  for (int shape = 0; shape < 3; ++shape) {
    SCOPED_TRACE(want.ids[shape]);
    const DialogTemplate& dialog = Template(want.ids[shape]);
    int previousBottom = 0;
    for (const FieldExpectation& field : want.fields) {
      const DialogControlTemplate* edit = ControlById(dialog, field.id);
      ASSERT_NE(edit, nullptr);
      // The next field may touch the one above but not start higher than its lower edge. After a
      // field at y 18 that is 12 high, the next must start at 30 or below.
      EXPECT_GE(edit->y, previousBottom) << field.id;
      previousBottom = edit->y + edit->cy;
    }
  }
}

TEST_P(DialogExpectationTest, NoOtherControlHasAnId) {
  const DialogExpectation& want = GetParam();
  std::set<int> expected;
  for (const FieldExpectation& field : want.fields) expected.insert(field.id);
  // The name is turned into a string because comparing two char pointers would compare addresses.
  // The dialogs named here have controls with ids besides their fields: the two buttons of Modify,
  // the three check boxes of Find and one more control in GoToKey.
  if (std::string(want.name) == "Modify") expected.insert({IDOK, IDCANCEL});
  if (std::string(want.name) == "Find") expected.insert({1015, 1016, 1017});
  if (std::string(want.name) == "GoToKey") expected.insert(IDL_GO_TO_RECENT);
  for (int shape = 0; shape < 3; ++shape) {
    SCOPED_TRACE(want.ids[shape]);
    const DialogTemplate& dialog = Template(want.ids[shape]);
    std::set<int> ids;
    for (std::size_t i = 0; i < dialog.controlCount; ++i) {
      const DialogControlTemplate& control = dialog.controls[i];
      EXPECT_EQ(control.style & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE) << i;
      // Static controls share this id, so they would be reported as duplicates.
      if (control.id == IDC_STATIC) continue;
      // The set alone would swallow a repeated id; the result of the insertion brings it to light.
      EXPECT_TRUE(ids.insert(control.id).second) << "id " << control.id << " twice";
    }
    // Equality covers both sides: an id that is absent and one that nobody expected.
    EXPECT_EQ(ids, expected);
  }
}

// The dialog's name becomes the end of the test name, so one dialog can be run by a filter.
INSTANTIATE_TEST_SUITE_P(Dialogs, DialogExpectationTest, ::testing::ValuesIn(DialogExpectations()),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(DialogTable, HoldsEveryTemplateOnceWithinTheDialogIdRange) {
  // The three About templates are not in DialogExpectations and are added by hand. With eight
  // dialogs of three shapes each, the set comes to 3 + 24 = 27 ids.
  std::set<int> expected = {154, 103, 155};
  // The two pointers mark the range of the three ids in the array.
  for (const DialogExpectation& want : DialogExpectations()) expected.insert(want.ids, want.ids + 3);
  std::set<int> present;
  for (std::size_t i = 0; i < HivepadResources.dialogCount; ++i) {
    const int id = HivepadResources.dialogs[i].id;
    EXPECT_TRUE(present.insert(id).second) << "template " << id << " twice";
    // The device's templates are 103 to 157; Hivepad's own follow.
    EXPECT_GE(id, 103);
    EXPECT_LE(id, 160);
  }
  // A template added to the resources without an entry in the expectations fails here.
  EXPECT_EQ(present, expected);
}

TEST(DialogTable, AnUnknownTemplateIsNotFound) {
  // Null is the sign that Template depends on to report a missing dialog, so the lookup must not
  // fall back to some other template.
  EXPECT_EQ(FindDialogTemplate(&HivepadResources, 100), nullptr);
  EXPECT_EQ(FindDialogTemplate(&HivepadResources, IDM_CONTEXT_MENU), nullptr);
}

// The New dialogs are confirmed from the menu bar and the title bar only.
TEST(NewDialogs, HaveNoButtonsOfTheirOwn) {
  for (const DialogExpectation& want : DialogExpectations()) {
    const std::string name = want.name;
    // These two dialogs do hold buttons. The others, GoToKey included, must have no control of
    // this class, which also rules out check boxes and group boxes.
    if (name == "Modify" || name == "Find") continue;
    for (int id : want.ids) {
      EXPECT_TRUE(ControlsOfClass(Template(id), u"BUTTON").empty()) << id;
    }
  }
}

// The square template's field, which scrolls both ways, takes the height
// the dialog has below it (a margin of 6 units), so that the sideways
// scroll bar does not hide its lines.
TEST(MultiLineField, IsThreeLinesTallTwoInLandscapeAndScrollsSidewaysOnlyWhenWide) {
  struct Case {
    int id;
    int lines;  // 0: down to the dialog's bottom margin
    bool scrollsSideways;
  };
  const Case cases[] = {{126, 3, false}, {146, 2, true}, {149, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const DialogTemplate& dialog = Template(c.id);
    const DialogControlTemplate* name = ControlById(dialog, 1008);
    const DialogControlTemplate* data = ControlById(dialog, 1009);
    ASSERT_NE(name, nullptr);
    ASSERT_NE(data, nullptr);
    if (c.lines > 0) {
      // Heights are given in multiples of the name field's height, which stands for one line. If
      // that field is 12 high, three lines make 36.
      EXPECT_EQ(data->cy, c.lines * name->cy);
    } else {
      // The square template is 111 units high, so its field must end at 111 - 6 = 105.
      EXPECT_EQ(data->y + data->cy, dialog.cy - 6);
      // Filling the space must also give a real gain, namely more than four times the height of
      // the name field.
      EXPECT_GT(data->cy, 4 * name->cy);
    }
    // ES_WANTRETURN lets Enter start a new line in the field; without it the key would go to the
    // dialog's default button.
    constexpr DWORD multi = ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL;
    EXPECT_EQ(data->style & multi, multi);
    EXPECT_EQ((data->style & WS_HSCROLL) != 0, c.scrollsSideways);
    // The scroll bar and the automatic scrolling must go together. A multi-line edit without
    // ES_AUTOHSCROLL wraps its lines at the field's width, which leaves nothing to scroll to
    // sideways.
    EXPECT_EQ((data->style & ES_AUTOHSCROLL) != 0, c.scrollsSideways);
  }
}

TEST(ModifyDialog, HasOkAsDefaultAndCancelSideBySideBelowTheFields) {
  for (int id : {141, 144, 145}) {
    SCOPED_TRACE(id);
    const DialogTemplate& dialog = Template(id);
    const DialogControlTemplate* ok = ControlById(dialog, IDOK);
    const DialogControlTemplate* cancel = ControlById(dialog, IDCANCEL);
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(SameText(ok->className, u"BUTTON"));
    EXPECT_TRUE(SameText(cancel->className, u"BUTTON"));
    EXPECT_TRUE(SameText(ok->text, u"OK"));
    EXPECT_TRUE(SameText(cancel->text, u"Cancel"));
    // The button type is a number in the low bits. BS_PUSHBUTTON is 0, so a test for a set flag
    // could not recognise Cancel.
    EXPECT_EQ(ok->style & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_EQ(cancel->style & BS_TYPEMASK, BS_PUSHBUTTON);
    EXPECT_EQ(ok->y, cancel->y);
    EXPECT_EQ(ok->cy, cancel->cy);
    EXPECT_LT(ok->x + ok->cx, cancel->x) << "OK stands left of Cancel";
    const DialogControlTemplate* data = ControlById(dialog, IDE_MODIFY_DATA);
    ASSERT_NE(data, nullptr);
    // The comparison is strict, so at least one unit must lie between the data field and the
    // buttons.
    EXPECT_GT(ok->y, data->y + data->cy);
    // At most 8 units may remain under the buttons. In template 141, which is 146 high, they must
    // end at 138 or lower.
    EXPECT_LE(dialog.cy - (ok->y + ok->cy), 8) << "the buttons sit at the bottom";
  }
}

TEST(FindDialog, HasThreeClearAutomaticCheckBoxesInsideTheLookInGroup) {
  struct CheckBoxCase {
    int id;
    const WCHAR* text;
  };
  const CheckBoxCase boxes[] = {{1015, u"Key"}, {1016, u"Value"}, {1017, u"Data"}};
  for (int id : {128, 142, 143}) {
    SCOPED_TRACE(id);
    const DialogTemplate& dialog = Template(id);
    // The group has no id of its own, only IDC_STATIC, so it is found by its title.
    const DialogControlTemplate* group = ControlByText(dialog, u"Look In");
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(SameText(group->className, u"BUTTON"));
    EXPECT_EQ(group->style & BS_TYPEMASK, BS_GROUPBOX);
    EXPECT_EQ(group->id, IDC_STATIC);
    const DialogControlTemplate* edit = ControlById(dialog, IDE_FIND_TEXT);
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(Overlap(BoxOf(*group), BoxOf(*edit)));
    for (const CheckBoxCase& box : boxes) {
      const DialogControlTemplate* check = ControlById(dialog, box.id);
      ASSERT_NE(check, nullptr) << box.id;
      EXPECT_TRUE(SameText(check->className, u"BUTTON"));
      EXPECT_TRUE(SameText(check->text, box.text));
      // A check box of this type changes its mark by itself when tapped; a plain one would leave
      // that to the dialog's code.
      EXPECT_EQ(check->style & BS_TYPEMASK, BS_AUTOCHECKBOX);
      EXPECT_TRUE(Contains(BoxOf(*group), BoxOf(*check))) << box.id;
      // Lying inside the group is not enough, because its title takes the top strip; the boxes
      // must start at least 8 units below the group's upper edge.
      EXPECT_GE(check->y, group->y + 8) << "below the group's title";
    }
  }
}

}  // namespace
