// The labels and the graying of Edit > Undo and Edit > Redo.
#include <cstdint>
#include <vector>

#include "edit/ui/undo_commands.h"
#include "resources/resource_ids.h"

namespace {

// Steps of this program are named without it; others say who made them.
constexpr char16_t kEditorProgram[] = u"hivepad";
// Units of a step's name and of a program's name shown at most: the menu
// must fit a screen 240 pixels wide.
constexpr std::size_t kWhatUnits = 24;
constexpr std::size_t kProgramUnits = 14;

// A text from the registry's history as a menu shows it: another program
// wrote it, so control characters become blanks, an ampersand stays an
// ampersand, and a long text is cut with an ellipsis.
std::u16string MenuText(const std::u16string& text, std::size_t most) {
  std::u16string shown;
  const bool cut = text.size() > most;
  std::size_t keep = cut ? most - 1 : text.size();
  // A surrogate pair is kept whole or not at all.
  if (cut && keep > 0 && text[keep - 1] >= 0xD800 && text[keep - 1] <= 0xDBFF) --keep;
  for (std::size_t i = 0; i < keep; ++i) {
    const char16_t unit = text[i];
    if (unit < 0x20 || unit == 0x7F) {
      shown += u' ';
    } else if (unit == u'&') {
      shown += u"&&";
    } else {
      shown += unit;
    }
  }
  if (cut) shown += u'\u2026';
  return shown;
}

HMENU shownMenu = nullptr;
std::uint64_t shownStamp = 0;

}  // namespace

std::u16string UndoMenuLabel(bool redo, const RegistryHistoryStep* step) {
  std::u16string label = redo ? u"Redo" : u"Undo";
  if (step == nullptr) return label;
  label += u' ';
  label += step->what.empty() ? u"Change" : MenuText(step->what, kWhatUnits);
  if (step->program != kEditorProgram) {
    label += u" (" + MenuText(step->program.empty() ? u"?" : step->program, kProgramUnits) + u")";
  }
  return label;
}

void UpdateUndoMenuItems(HMENU menu, bool historyChanged) {
  if (menu == nullptr || GetMenuState(menu, IDC_UNDO, MF_BYCOMMAND) == static_cast<UINT>(-1)) {
    return;
  }
  const std::uint64_t stamp = RegistryStoreChangeStamp();
  if (!historyChanged && menu == shownMenu && stamp == shownStamp && stamp != 0) return;

  std::vector<RegistryHistoryStep> steps;
  if (RegistryStoreHistory(&steps) != ERROR_SUCCESS) steps.clear();
  // Latest first: the undone steps lead, the last of them is redone next;
  // the first step not undone is undone next.
  const RegistryHistoryStep* undo = nullptr;
  const RegistryHistoryStep* redo = nullptr;
  for (const RegistryHistoryStep& step : steps) {
    if (!step.undone) {
      undo = &step;
      break;
    }
    redo = &step;
  }
  const UINT text = MF_BYCOMMAND | MF_STRING;
  ModifyMenuW(menu, IDC_UNDO, text | (undo != nullptr ? MF_ENABLED : MF_GRAYED), IDC_UNDO,
              UndoMenuLabel(false, undo).c_str());
  ModifyMenuW(menu, IDC_REDO, text | (redo != nullptr ? MF_ENABLED : MF_GRAYED), IDC_REDO,
              UndoMenuLabel(true, redo).c_str());
  shownMenu = menu;
  shownStamp = stamp;
}
