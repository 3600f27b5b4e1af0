// The help page that How to Use opens: it is there, it is a sound HTML page
// that stands alone, and it explains every command and every dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/menus.h"
#include "platform/testing.h"
#include "resources/resources.h"
#include "tests/resources/template_queries.h"

namespace {

// The page where the shell finds it: the device folder of this build.
std::string HelpPagePath() { return scripted::DeviceFilePath(u"\\Windows\\Hivepad\\Contents.htm"); }

// Reads in binary so the bytes stay as stored. A file that cannot be opened gives an empty string
// rather than an error, which is what SetUp tests for.
std::string ReadHelpPage() {
  std::ifstream file(HelpPagePath(), std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

// Works byte by byte and keeps the length, so an offset found in the lowered copy also holds in
// the original; FirstUnbalancedTag relies on this. The lambda takes unsigned char because tolower
// is undefined for most negative values.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The page as a reader sees it: tags dropped, entities of the texts we use
// turned back, runs of white space made one blank.
std::string VisibleText(const std::string& html) {
  std::string text;
  bool inTag = false;
  for (char c : html) {
    if (c == '<') {
      inTag = true;
      // Each tag leaves a blank behind, so the words of neighbouring cells do not run together:
      // "a</td><td>b" has two blanks here and one after collapsing.
      text += ' ';
    } else if (c == '>') {
      inTag = false;
    } else if (!inTag) {
      text += std::isspace(static_cast<unsigned char>(c)) ? ' ' : c;
    }
  }
  // Entities are turned back only once the tags are gone; done earlier, the "<" from "&lt;" would
  // be taken for the start of a tag.
  for (const auto& [entity, plain] : std::vector<std::pair<std::string, std::string>>{
           {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&nbsp;", " "}}) {
    for (std::size_t at = text.find(entity); at != std::string::npos;
         at = text.find(entity, at)) {
      text.replace(at, entity.size(), plain);
    }
  }
  // Collapsing comes last so that blanks from tags, line breaks and "&nbsp;" merge alike. A single
  // blank at either end is kept.
  std::string collapsed;
  for (char c : text) {
    if (c == ' ' && !collapsed.empty() && collapsed.back() == ' ') continue;
    collapsed += c;
  }
  return collapsed;
}

// Every element that is opened is closed, in order; void elements excepted.
std::string FirstUnbalancedTag(const std::string& html) {
  static const std::vector<std::string> voidElements = {"br",   "hr",  "img", "meta",
                                                        "link", "col", "wbr", "input"};
  // Names of the elements still open, innermost last; a closing tag must match the last one.
  std::vector<std::string> open;
  for (std::size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
    if (html.compare(at, 4, "<!--") == 0) {
      at = html.find("-->", at);
      // This must return before the loop adds 1: npos + 1 wraps to 0 and the scan would start
      // over.
      if (at == std::string::npos) return "unclosed comment";
      continue;
    }
    if (html.compare(at, 2, "<!") == 0) continue;
    const std::size_t end = html.find('>', at);
    if (end == std::string::npos) return "unclosed tag";
    const bool closing = html[at + 1] == '/';
    std::size_t nameStart = at + (closing ? 2 : 1);
    std::size_t nameEnd = nameStart;
    while (nameEnd < end && std::isalnum(static_cast<unsigned char>(html[nameEnd]))) ++nameEnd;
    // The name ends at the first character that is no letter or digit, so "<meta charset=...>"
    // gives "meta".
    const std::string name = Lower(html.substr(nameStart, nameEnd - nameStart));
    if (name.empty()) return "empty tag name";
    if (std::find(voidElements.begin(), voidElements.end(), name) != voidElements.end()) continue;
    if (!closing) {
      open.push_back(name);
    } else {
      if (open.empty() || open.back() != name) return "</" + name + ">";
      open.pop_back();
    }
    // A style sheet may hold a "<" that starts no tag, so its content is jumped over. Stopping one
    // character before "</style>" lets the loop's next find land on that tag, which then pops
    // "style" as usual.
    if (!closing && name == "style") {
      const std::size_t close = Lower(html).find("</style>", end);
      if (close == std::string::npos) return "unclosed style";
      at = close - 1;
    }
  }
  return open.empty() ? "" : "<" + open.back() + "> left open";
}

// A fatal failure in SetUp skips the test body, so no test of this fixture runs on a missing page.
class HelpPage : public ::testing::Test {
 protected:
  void SetUp() override {
    html_ = ReadHelpPage();
    ASSERT_FALSE(html_.empty()) << "no help page at " << HelpPagePath();
    text_ = VisibleText(html_);
  }
  // Case counts, and a phrase with two blanks in a row can never match, as text_ holds no such
  // runs.
  bool Shows(const std::string& phrase) const { return text_.find(phrase) != std::string::npos; }

  std::string html_;
  std::string text_;
};

TEST_F(HelpPage, IsAWellFormedPageWithATitle) {
  const std::string lower = Lower(html_);
  // Searching backwards from position 0 can match only at the very start, so even a leading blank
  // fails.
  EXPECT_EQ(lower.rfind("<!doctype html>", 0), 0u);
  EXPECT_NE(lower.find("<title>"), std::string::npos);
  EXPECT_NE(lower.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_NE(lower.find("name=\"viewport\""), std::string::npos) << "readable on a small screen";
  EXPECT_EQ(FirstUnbalancedTag(html_), "");
}

TEST_F(HelpPage, StandsAloneWithoutScriptsOrOutsideFiles) {
  const std::string lower = Lower(html_);
  // These are plain substring searches over the whole page, so a web address spelled out in the
  // visible text fails as well.
  for (const char* outside : {"<script", "<link", "src=", "http://", "https://", "@import"}) {
    EXPECT_EQ(lower.find(outside), std::string::npos) << outside;
  }
}

// Walks depth first. A popup adds its own title as well as its items, while separators have no
// text and drop out.
void CollectCommandTexts(const MenuItemTemplate* items, std::size_t count,
                         std::vector<std::string>* texts) {
  for (std::size_t i = 0; i < count; ++i) {
    if (items[i].text != nullptr) texts->push_back(Narrow(items[i].text));
    if (items[i].flags & MF_POPUP) {
      CollectCommandTexts(items[i].popupItems, items[i].popupCount, texts);
    }
  }
}

TEST_F(HelpPage, NamesEveryMenuCommand) {
  std::vector<std::string> texts;
  for (int id : {102, 170}) {
    const MenuTemplate* menu = FindMenuTemplate(&HivepadResources, id);
    ASSERT_NE(menu, nullptr);
    // Menu 170 wraps its commands in a single popup; that popup's title is left out by starting
    // with its items.
    CollectCommandTexts(id == 170 ? menu->items[0].popupItems : menu->items,
                        id == 170 ? menu->items[0].popupCount : menu->count, &texts);
  }
  // Keeps the loop below from passing on nearly empty tables. The items listed in menus_test.cpp
  // give 33 texts for menu 102 and 5 for menu 170.
  ASSERT_GT(texts.size(), 30u);
  for (const std::string& text : texts) EXPECT_TRUE(Shows(text)) << text;
}

TEST_F(HelpPage, NamesEveryDialogAndItsFields) {
  for (std::size_t d = 0; d < HivepadResources.dialogCount; ++d) {
    const DialogTemplate& dialog = HivepadResources.dialogs[d];
    EXPECT_TRUE(Shows(Narrow(dialog.caption))) << Narrow(dialog.caption);
    if (dialog.exStyle != 0) continue;  // the About dialog's texts speak for themselves
    for (std::size_t c = 0; c < dialog.controlCount; ++c) {
      const DialogControlTemplate& control = dialog.controls[c];
      if (control.text == nullptr || *control.text == 0) continue;
      // Trailing blanks are cut so that the page need not have a blank after the label.
      std::string label = Narrow(control.text);
      while (!label.empty() && label.back() == ' ') label.pop_back();
      EXPECT_TRUE(Shows(label)) << dialog.id << ": " << label;
    }
  }
}

TEST_F(HelpPage, DescribesTheFileFormatTheGesturesAndTheOptions) {
  const char* phrases[] = {
      "Windows Registry Editor Version 5.00",
      "REG_SZ:",
      "REG_MULTI_SZ:",
      "REG_DWORD:",
      "REG_BINARY:",
      "@ = ",
      "[HKEY_",
      "HKEY_CLASSES_ROOT",
      "HKEY_CURRENT_USER",
      "HKEY_LOCAL_MACHINE",
      "HKEY_USERS",
      "F2",
      "Enter",
      "Escape",
      "--registry",
      "HIVEPAD_REGISTRY",
      "--empty-registry",
      "--screen",
      "registry.db",
      // The choosers' titles and the export's two types.
      "Import from Registry File",
      "Registry Files (*.reg)",
      "Desktop Registry Files, Unicode (*.reg)",
  };
  for (const char* phrase : phrases) EXPECT_TRUE(Shows(phrase)) << phrase;
}

// Uses no fixture, so the helpers are checked even when the page is missing. In the third case
// "br" is never pushed and "p" is popped, which leaves "div".
TEST(HelpPageHelpers, FindUnbalancedTagsAndHiddenText) {
  EXPECT_EQ(FirstUnbalancedTag("<p><b>x</b></p>"), "");
  EXPECT_EQ(FirstUnbalancedTag("<p><b>x</p></b>"), "</p>");
  EXPECT_EQ(FirstUnbalancedTag("<div><br><p>x</p>"), "<div> left open");
  EXPECT_EQ(FirstUnbalancedTag("<style>a < b {}</style><p>x</p>"), "");
  EXPECT_EQ(VisibleText("<p>a&amp;b\n  <i>c</i></p>"), " a&b c ");
}

}  // namespace
