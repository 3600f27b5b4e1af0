// The layout of the dialog templates: labels above their fields on portrait
// screens, to their left on landscape ones; every control inside the
// template, none on top of another, every text with room to show.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialogs.h"
#include "resources/resources.h"
#include "tests/resources/template_queries.h"

namespace {

// Checks the geometry of the templates listed in LayoutCases. Each listed template runs through
// the four LayoutTest checks, which find labels by text and fields by id and compare their boxes
// in dialog units. Placement says which rule applies to a template: a label directly over its
// field or beside the field's first line. A separate test ties the columns of the Left templates
// together, and the last one pins the text estimate that the fitting check rests on.
enum class Placement { Above, Left };

struct LayoutCase {
  int id;
  Placement placement;
  // Pairs of label text and field id. The list must not be empty for a Left template, since its
  // first pair sets the column for the others.
  std::vector<std::pair<const WCHAR*, int>> labelledFields;
};

// The table is built on the first call and then lives until the program ends, so the test
// parameters can be drawn from it whenever they are needed. A template goes through the LayoutTest
// checks only when it is listed here, and its id may appear once, because it names the test.
const std::vector<LayoutCase>& LayoutCases() {
  static const std::vector<LayoutCase> cases = {
      {114, Placement::Above, {{u"Key Name", 1001}}},
      {156, Placement::Left, {{u"Key Name", 1001}}},
      {157, Placement::Above, {{u"Key Name", 1001}}},
      {124, Placement::Above, {{u"String Value Name", 1003}, {u"String Value Data", 1004}}},
      {152, Placement::Left, {{u"String Value Name", 1003}, {u"String Value Data", 1004}}},
      {153, Placement::Above, {{u"String Value Name", 1003}, {u"String Value Data", 1004}}},
      {126, Placement::Above,
       {{u"Multi Line string Name", 1008}, {u"Multi Line String Value", 1009}}},
      {146, Placement::Left,
       {{u"Multi Line string Name", 1008}, {u"Multi Line String Value", 1009}}},
      {149, Placement::Above,
       {{u"Multi Line string Name", 1008}, {u"Multi Line String Value", 1009}}},
      {147, Placement::Above, {{u"Binary Name", 1005}, {u"Binary Value", 1006}}},
      {125, Placement::Left, {{u"Binary Name", 1005}, {u"Binary Value", 1006}}},
      {150, Placement::Above, {{u"Binary Name", 1005}, {u"Binary Value", 1006}}},
      {127, Placement::Above, {{u"DWORD Value Name ", 1010}, {u"DWORD Value Data", 1011}}},
      {148, Placement::Left, {{u"DWORD Value Name ", 1010}, {u"DWORD Value Data", 1011}}},
      {151, Placement::Above, {{u"DWORD Value Name ", 1010}, {u"DWORD Value Data", 1011}}},
      {141, Placement::Above, {{u"Name", 1025}, {u"Type", 1026}, {u"Data", 1028}}},
      {144, Placement::Left, {{u"Name", 1025}, {u"Type", 1026}, {u"Data", 1028}}},
      {145, Placement::Left, {{u"Name", 1025}, {u"Type", 1026}, {u"Data", 1028}}},
      {128, Placement::Above, {{u"Search Target", 1014}}},
      {142, Placement::Left, {{u"Search Target", 1014}}},
      {143, Placement::Above, {{u"Search Target", 1014}}},
  };
  return cases;
}

// A missing id is recorded as a failure without stopping the test. The empty template returned
// then lives on as a static and has no controls, so lookups in it have nothing to find.
const DialogTemplate& Template(int id) {
  const DialogTemplate* found = FindDialogTemplate(&HivepadResources, id);
  if (found == nullptr) {
    ADD_FAILURE() << "no dialog template " << id;
    static const DialogTemplate empty = {};
    return empty;
  }
  return *found;
}

// True when one of the two is a group box and the other an automatic check box lying wholly inside
// it. Both orders are tried because the caller passes controls in template order. A check box that
// sticks out of its group gets no exemption and is reported as an overlap.
bool IsCheckBoxInGroup(const DialogControlTemplate& a, const DialogControlTemplate& b) {
  auto isGroup = [](const DialogControlTemplate& c) {
    return SameText(c.className, u"BUTTON") && (c.style & BS_TYPEMASK) == BS_GROUPBOX;
  };
  auto isCheck = [](const DialogControlTemplate& c) {
    return SameText(c.className, u"BUTTON") && (c.style & BS_TYPEMASK) == BS_AUTOCHECKBOX;
  };
  return (isGroup(a) && isCheck(b) && Contains(BoxOf(a), BoxOf(b))) ||
         (isGroup(b) && isCheck(a) && Contains(BoxOf(b), BoxOf(a)));
}

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << "template " << c.id; }

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTest, LabelsStandWhereTheScreenShapeWantsThem) {
  const LayoutCase& c = GetParam();
  const DialogTemplate& dialog = Template(c.id);
  for (const auto& [text, id] : c.labelledFields) {
    SCOPED_TRACE(Narrow(text));
    const DialogControlTemplate* label = ControlByText(dialog, text);
    const DialogControlTemplate* field = ControlById(dialog, id);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(field, nullptr);
    if (c.placement == Placement::Above) {
      // The distance from the label's lower edge to the field's upper edge. A label at y 8 that is
      // 8 high, over a field at y 18, leaves 2, which is within the 0 to 4 allowed; a negative gap
      // would mean that they overlap.
      const int gap = field->y - (label->y + label->cy);
      EXPECT_GE(gap, 0);
      EXPECT_LE(gap, 4);
      EXPECT_EQ(label->x, field->x) << "left edges line up";
    } else {
      // The same measure sideways, from the label's right edge to the field's left edge, with up
      // to 8 units allowed.
      const int gap = field->x - (label->x + label->cx);
      EXPECT_GE(gap, 0);
      EXPECT_LE(gap, 8);
      EXPECT_GE(label->y, field->y) << "the label sits on the field's first line";
      // The limit is taken from the field's top, not its bottom, so that a tall field still has
      // its label at the first line. A label 8 units high may start 0 to 4 units below the field's
      // top.
      EXPECT_LE(label->y + label->cy, field->y + 12);
    }
  }
}

// Labels beside their fields share one column, so that the fields line up.
TEST(Layout, LabelsBesideFieldsShareOneColumn) {
  int checked = 0;
  for (const LayoutCase& c : LayoutCases()) {
    if (c.placement != Placement::Left) continue;
    SCOPED_TRACE(c.id);
    ++checked;
    const DialogTemplate& dialog = Template(c.id);
    // The first pair is the yardstick: the labels and fields of the template must repeat its left
    // edges and widths.
    const DialogControlTemplate* firstLabel = ControlByText(dialog, c.labelledFields[0].first);
    const DialogControlTemplate* firstField = ControlById(dialog, c.labelledFields[0].second);
    ASSERT_NE(firstLabel, nullptr);
    ASSERT_NE(firstField, nullptr);
    for (const auto& [text, id] : c.labelledFields) {
      const DialogControlTemplate* label = ControlByText(dialog, text);
      const DialogControlTemplate* field = ControlById(dialog, id);
      ASSERT_NE(label, nullptr);
      ASSERT_NE(field, nullptr);
      EXPECT_EQ(label->x, firstLabel->x);
      EXPECT_EQ(label->cx, firstLabel->cx);
      EXPECT_EQ(field->x, firstField->x);
      EXPECT_EQ(field->cx, firstField->cx);
    }
  }
  // Guards against a loop that checks too little. The table holds eight Left templates, so adding
  // or removing one means changing this number.
  EXPECT_EQ(checked, 8);
}

TEST_P(LayoutTest, EveryControlLiesInsideTheTemplateWithAMargin) {
  const DialogTemplate& dialog = Template(GetParam().id);
  // Without this, an empty template would pass, because the loop would have nothing to check.
  ASSERT_GT(dialog.controlCount, 0u);
  for (std::size_t i = 0; i < dialog.controlCount; ++i) {
    const Box box = BoxOf(dialog.controls[i]);
    SCOPED_TRACE(Narrow(dialog.controls[i].text));
    EXPECT_GT(dialog.controls[i].cx, 0);
    EXPECT_GT(dialog.controls[i].cy, 0);
    EXPECT_GE(box.left, 4);
    EXPECT_GE(box.top, 4);
    // Right and bottom edges are measured against the template's own size. One 170 wide and 59
    // high allows them up to 166 and 55.
    EXPECT_LE(box.right, dialog.cx - 4);
    EXPECT_LE(box.bottom, dialog.cy - 4);
  }
}

TEST_P(LayoutTest, NoTwoControlsOverlapExceptCheckBoxesInTheirGroup) {
  const DialogTemplate& dialog = Template(GetParam().id);
  for (std::size_t i = 0; i < dialog.controlCount; ++i) {
    // Starting j after i visits each pair once and keeps a control from being compared with
    // itself.
    for (std::size_t j = i + 1; j < dialog.controlCount; ++j) {
      const DialogControlTemplate& a = dialog.controls[i];
      const DialogControlTemplate& b = dialog.controls[j];
      if (IsCheckBoxInGroup(a, b)) continue;
      EXPECT_FALSE(Overlap(BoxOf(a), BoxOf(b))) << Narrow(a.text) << " / " << Narrow(b.text);
    }
  }
}

// One line of text per label, check box, button and group title: each needs
// room for its text at the dialog font's usual letter widths.
TEST_P(LayoutTest, EveryTextFitsItsControl) {
  const DialogTemplate& dialog = Template(GetParam().id);
  for (std::size_t i = 0; i < dialog.controlCount; ++i) {
    const DialogControlTemplate& control = dialog.controls[i];
    // The null test must come first, as the second part reads the first character.
    if (control.text == nullptr || *control.text == 0) continue;
    // An edit field can scroll its text, so its width sets no limit.
    if (SameText(control.className, u"EDIT")) continue;
    double room = control.cx;
    if (SameText(control.className, u"BUTTON")) {
      const DWORD kind = control.style & BS_TYPEMASK;
      // Part of a button's width is not available to its text: 14 units for a check box, 12 for a
      // group box and 8 for other buttons. A check box 60 wide must therefore get by with 46,
      // while a static control keeps its full width.
      room -= (kind == BS_AUTOCHECKBOX) ? 14 : (kind == BS_GROUPBOX) ? 12 : 8;
    }
    EXPECT_LE(EstimatedTextWidth(control.text), room) << Narrow(control.text);
  }
}

INSTANTIATE_TEST_SUITE_P(Templates, LayoutTest, ::testing::ValuesIn(LayoutCases()),
                         [](const auto& p) { return std::to_string(p.param.id); });

// These comparisons hold the estimate itself in place. If the letter weights change, texts may
// pass or fail EveryTextFitsItsControl without any template having changed.
TEST(TextEstimate, WeighsWideLettersMoreThanNarrowOnes) {
  EXPECT_GT(EstimatedTextWidth(u"mmmm"), EstimatedTextWidth(u"NNNN"));
  EXPECT_GT(EstimatedTextWidth(u"NNNN"), EstimatedTextWidth(u"aaaa"));
  EXPECT_GT(EstimatedTextWidth(u"aaaa"), EstimatedTextWidth(u"iiii"));
  EXPECT_DOUBLE_EQ(EstimatedTextWidth(u""), 0.0);
  EXPECT_NEAR(EstimatedTextWidth(u"Name"), 18.4, 0.01);
}

}  // namespace
