/*
 * Words the outcome of an import from its three counts and the file name, then puts it in a
 * message box over the main window. ShowImportSummary takes its text from ImportSummaryText, which
 * leaves the choice of singular or plural to Counted. The wording can thus be had without opening
 * a box.
 */
#include "regfile/ui/import_summary.h"

#include <string>

#include "common/ui/app_state.h"
#include "platform/dialogs.h"

namespace {

std::u16string Counted(std::size_t count, const char16_t* one, const char16_t* many) {
  std::u16string text;
  // Decimal digits are ASCII, so widening each char gives the matching UTF-16 unit.
  for (const char c : std::to_string(count)) text += static_cast<char16_t>(c);
  text += u' ';
  // Zero takes the plural: 0 gives "0 keys", 1 gives "1 key".
  text += count == 1 ? one : many;
  return text;
}

}  // namespace

std::u16string ImportSummaryText(std::size_t keys, std::size_t values, std::size_t kept,
                                 const WCHAR* fileName) {
  std::u16string name = fileName;
  const std::size_t slash = name.find_last_of(u'/');
  // For "/a/b.reg" the last slash is at 2, so three units go and "b.reg" is left. A name without a
  // slash stays whole.
  if (slash != std::u16string::npos) name.erase(0, slash + 1);
  std::u16string text = u"Imported " + Counted(keys, u"key", u"keys") + u" and " +
                        Counted(values, u"value", u"values") + u" from " + name + u".";
  if (kept > 0) {
    // The verb goes with the noun, so both agree with the count: "1 value was", "2 values were".
    text += u" " + Counted(kept, u"value was", u"values were") +
            u" there already and kept as they were.";
  }
  return text;
}

void ShowImportSummary(std::size_t keys, std::size_t values, std::size_t kept,
                       const WCHAR* fileName) {
  const std::u16string text = ImportSummaryText(keys, values, kept, fileName);
  MessageBoxW(AppState.MainWindow, text.c_str(), u"Registry import", MB_OK);
}
