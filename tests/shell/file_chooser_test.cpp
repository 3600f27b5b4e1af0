// The device's own file chooser, driven by the scripted user as a person
// would: what it lists, where it opens, how names, paths, folders and the
// overwrite prompt work, and that listing a folder opens none of its files.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QString>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/services/file_chooser.h"
#include "platform/services/folder_listing.h"
#include "platform/services/shell_settings.h"
#include "platform/shell_api.h"
#include "platform/testing.h"
#include "tests/support/shell_fixture.h"

namespace {

namespace fs = std::filesystem;
using scripted::ModalKind;
using scripted::ModalWindow;

// The filter is a list of pairs, description then pattern, each ended by a null. The null the
// compiler adds after the literal is the second one in a row, which ends the list.
const WCHAR kFilter[] = u"Registry Files (*.reg)\0*.reg\0";
const WCHAR kTitle[] = u"Export to Registry File";

// Goes through QString, which reads the bytes as UTF-8, so a character beyond the 16-bit range
// becomes a surrogate pair, as a chooser name holds it.
std::u16string U16(const std::string& utf8) { return QString::fromStdString(utf8).toStdU16String(); }

// Creates the file or empties an existing one before writing. The stream is a temporary, so the
// file is written and closed when the statement ends. Parent folders are not made, and a failed
// open passes silently.
void Touch(const fs::path& path, const std::string& bytes = "x") {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  // Keeps the name as a bare pointer, so it must outlive the object; the callers pass literals.
  // The old value is copied before setenv, which may invalidate what getenv returned.
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    // An empty old_ means the variable was not set at all, which differs from set to an empty
    // string, so it is removed rather than set to "".
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, perhaps after a later change.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Gives each test its own temporary home and configuration folder, and drives one file dialog at a
// time through Run. Tests read the result from Chosen and the recorded message boxes from boxes_.
// What the act sees has to be copied into locals of the test, since the chooser is closed once Run
// returns.
class FileChooserTest : public shell_test::ShellTest {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/hivepad-chooser-XXXXXX";
    // mkdtemp replaces the X characters in place, so the pattern must be a writable array, and it
    // holds the real folder name afterwards.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = fs::path(pattern);
    home_ = root_ / "home";
    fs::create_directories(home_);
    // Neither the real home nor the real settings are ever touched.
    homeEnv_.emplace("HOME", home_.string());
    configEnv_.emplace("XDG_CONFIG_HOME", (root_ / "config").string());
    SetScreenSize(240, 320);
  }
  void TearDown() override {
    // The base class is torn down while the variables still point at the temporary folders. Then
    // the variables are restored, and the folders go last. The error_code overload keeps a failed
    // removal from throwing out of TearDown.
    shell_test::ShellTest::TearDown();
    configEnv_.reset();
    homeEnv_.reset();
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  // Runs a file dialog whose chooser the act answers; message boxes go to
  // boxAnswer and are recorded.
  BOOL Run(bool save, const std::function<void(HWND)>& act, DWORD flags = OFN_OVERWRITEPROMPT,
           const WCHAR* extension = nullptr, DWORD capacity = 256) {
    // Zeroes the buffer, so the result of an earlier run cannot show through: after a cancel
    // Chosen gives "". The dialog writes straight into this storage, so path_ must not be resized
    // until the call returns.
    path_.assign(capacity, u'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = 76;
    dialog.lpstrFilter = filter_;
    dialog.lpstrFile = path_.data();
    dialog.nMaxFile = capacity;
    dialog.lpstrTitle = kTitle;
    dialog.Flags = flags;
    dialog.lpstrDefExt = extension;
    // The hook is called for the chooser and also for message boxes raised while the chooser is
    // up. Boxes are answered at once and return early, so the act is not run on a box window.
    scripted::SetModalHook([this, act](const ModalWindow& modal) {
      if (modal.kind == ModalKind::MessageBox) {
        // Boxes add up over several calls of Run. A test that runs the dialog again and counts
        // boxes has to clear boxes_ in between.
        boxes_.push_back(modal);
        scripted::AnswerMessageBox(modal.window, boxAnswer_);
        return;
      }
      chooser_ = modal.window;
      act(modal.window);
    });
    const BOOL result = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    // The hook holds this and an act that refers to locals of the test, so it must not stay
    // installed after the call.
    scripted::ClearModalHook();
    return result;
  }
  // Stops at the first null, so the unused rest of the buffer is dropped from the string.
  std::u16string Chosen() const { return std::u16string(path_.c_str()); }
  // Marks folders with a trailing slash, so one list comparison checks names, kinds and order
  // together.
  static std::vector<std::u16string> Names(HWND chooser) {
    std::vector<std::u16string> names;
    for (const scripted::ChooserEntry& entry : scripted::ChooserEntries(chooser)) {
      names.push_back(entry.folder ? entry.name + u"/" : entry.name);
    }
    return names;
  }
  std::u16string Home(const std::string& rest = "") const {
    // The empty case is separate because joining a path with "" appends a slash, giving
    // ".../home/" where the chooser reports ".../home".
    return U16(rest.empty() ? home_.string() : (home_ / rest).string());
  }

  fs::path root_;
  fs::path home_;
  // Held as optionals because a ScopedEnv has no default constructor: SetUp creates them once the
  // folder names are known, and TearDown ends them at a fixed point.
  std::optional<ScopedEnv> homeEnv_;
  std::optional<ScopedEnv> configEnv_;
  std::u16string path_;
  HWND chooser_ = nullptr;
  std::vector<ModalWindow> boxes_;
  // Read when a box appears, so a test sets it before Run. It answers every box of that run alike.
  int boxAnswer_ = IDOK;
  const WCHAR* filter_ = kFilter;
};

TEST_F(FileChooserTest, ListsSubfoldersAndMatchingFilesOnly) {
  fs::create_directories(home_ / "zeta");
  fs::create_directories(home_ / "Alpha");
  fs::create_directories(home_ / ".hidden folder");
  Touch(home_ / "b.reg");
  Touch(home_ / "A.REG");
  Touch(home_ / "notes.txt");
  Touch(home_ / ".secret.reg");
  // A link to an existing file is listed under the link's own name; the next one, whose target is
  // missing, is left out of the list.
  fs::create_symlink(home_ / "b.reg", home_ / "link.reg");
  fs::create_symlink(home_ / "missing.reg", home_ / "dangling.reg");
  std::vector<std::u16string> names;
  std::u16string type;
  EXPECT_FALSE(Run(false, [&](HWND chooser) {
    names = Names(chooser);
    type = scripted::ChooserFileType(chooser);
    scripted::PressMenuBarButton(chooser, IDCANCEL);
  }));
  // Folders come before files, each group in order. A.REG shows that the pattern ignores case;
  // names starting with a dot are left out for folders and files alike.
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Alpha/", u"zeta/", u"A.REG", u"b.reg", u"link.reg"}));
  // The filter's description as given, not with its pattern added again.
  EXPECT_EQ(type, u"Registry Files (*.reg)");
  EXPECT_EQ(Chosen(), u"");
}

TEST_F(FileChooserTest, FillsTheScreenWithTitleAndSoftKeysInEveryShape) {
  struct Shape {
    int width, height;
  };
  for (const Shape shape : {Shape{240, 320}, Shape{320, 240}, Shape{240, 240}, Shape{480, 640}}) {
    SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
    SetScreenSize(shape.width, shape.height);
    bool fullScreen = false;
    bool rotatedFullScreen = false;
    std::u16string title;
    std::vector<std::u16string> keys;
    // Stays all zero if no menu bar is found among the shown windows, so the position checks below
    // then fail instead of passing by accident.
    RECT bar{};
    Run(true, [&](HWND chooser) {
      fullScreen = scripted::IsDialogFullScreen(chooser);
      title = scripted::NavigationBarTitle();
      keys = scripted::MenuBarLabels(chooser);
      // The device turns while the chooser is open.
      SetScreenSize(shape.height, shape.width);
      rotatedFullScreen = scripted::IsDialogFullScreen(chooser);
      for (const scripted::ShownWindow& shown : scripted::ShownWindows()) {
        if (shown.what == u"HivepadMenuBar") bar = shown.rect;
      }
      scripted::PressMenuBarButton(chooser, IDCANCEL);
    });
    EXPECT_TRUE(fullScreen);
    EXPECT_TRUE(rotatedFullScreen);
    EXPECT_EQ(title, u"Export to Registry File");
    EXPECT_EQ(keys, (std::vector<std::u16string>{u"Done", u"Cancel"}));
    // For the 240x320 shape the turned screen is 320 wide and 240 high, so the bar must start at
    // 240 - 26 = 214 and reach to 320. Width and height of the shape therefore trade places here.
    EXPECT_EQ(bar.top, shape.width - 26);  // the bottom of the turned screen
    EXPECT_EQ(bar.right, shape.height);
  }
}

TEST_F(FileChooserTest, SaveTypesANameIntoTheCurrentFolderAndEnterSaves) {
  bool focused = false;
  std::u16string folder;
  ASSERT_TRUE(Run(true, [&](HWND chooser) {
    focused = scripted::ChooserNameHasFocus(chooser);
    folder = scripted::ChooserFolder(chooser);
    scripted::TypeChooserFileName(chooser, u"backup.reg");
    scripted::PressChooserEnter(chooser);
  }));
  EXPECT_TRUE(focused);
  EXPECT_EQ(folder, Home());
  EXPECT_EQ(Chosen(), Home("backup.reg"));
  // The overwrite flag is on by default in Run, but backup.reg does not exist yet, so no question
  // may appear.
  EXPECT_TRUE(boxes_.empty());
  EXPECT_FALSE(fs::exists(home_ / "backup.reg"));  // choosing writes nothing
}

TEST_F(FileChooserTest, OpenGoesIntoFoldersAndUpAndADoubleTapChooses) {
  fs::create_directories(home_ / "exports" / "old");
  Touch(home_ / "exports" / "week 1.reg");
  Touch(home_ / "top.reg");
  std::vector<std::u16string> inside;
  std::vector<std::u16string> back;
  ASSERT_TRUE(Run(false, [&](HWND chooser) {
    // A failed ASSERT inside an act leaves only the act, not the test. One tap on a folder is
    // enough to open it.
    ASSERT_TRUE(scripted::TapChooserEntry(chooser, u"exports"));
    inside = Names(chooser);
    scripted::TapChooserUp(chooser);
    back = Names(chooser);
    ASSERT_TRUE(scripted::TapChooserEntry(chooser, u"exports"));
    // One tap on a file only puts its name into the name field; the double tap below is what ends
    // the dialog.
    ASSERT_TRUE(scripted::TapChooserEntry(chooser, u"week 1.reg"));
    EXPECT_EQ(scripted::ChooserFileName(chooser), u"week 1.reg");
    ASSERT_TRUE(scripted::DoubleTapChooserEntry(chooser, u"week 1.reg"));
  }));
  EXPECT_EQ(inside, (std::vector<std::u16string>{u"old/", u"week 1.reg"}));
  EXPECT_EQ(back, (std::vector<std::u16string>{u"exports/", u"top.reg"}));
  EXPECT_EQ(Chosen(), Home("exports/week 1.reg"));
}

// The first tap replaces the list under the finger, so the second one hits a row the person never
// aimed at. The folder must end up as "a", not "a/b".
TEST_F(FileChooserTest, ADoubleTapOnAFolderOpensThatFolderOnly) {
  fs::create_directories(home_ / "a" / "b");
  std::u16string folder;
  EXPECT_FALSE(Run(false, [&](HWND chooser) {
    // The second tap lands on the row "b" of the opened folder.
    ASSERT_TRUE(scripted::DoubleTapChooserEntry(chooser, u"a"));
    folder = scripted::ChooserFolder(chooser);
    scripted::PressMenuBarButton(chooser, IDCANCEL);
  }));
  EXPECT_EQ(folder, Home("a"));
}

TEST_F(FileChooserTest, TypedPathsWork) {
  fs::create_directories(home_ / "x" / "y");
  fs::create_directories(root_ / "elsewhere");
  struct Case {
    std::string typed;
    std::string chosen;  // below root_
  };
  // Relative paths start at the open folder, here home/x. In the second case .. leads to home, x
  // and . back to home/x, y/.. in and out again, so z.reg lands in home/x. An absolute path or ~/
  // ignores the open folder.
  const Case cases[] = {
      {"y/new.reg", "home/x/y/new.reg"},  // typed in folder x
      {"../x/./y/../z.reg", "home/x/z.reg"},
      {(root_ / "elsewhere" / "abs.reg").string(), "elsewhere/abs.reg"},
      {"~/home.reg", "home/home.reg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_TRUE(Run(true, [&](HWND chooser) {
      // Typing a folder's path opens it.
      scripted::TypeChooserFileName(chooser, Home("x"));
      scripted::PressDone(chooser);
      // Each case starts its own dialog, and the folder it opens in depends on the file chosen
      // before. Going to x first gives the relative cases a known base.
      ASSERT_EQ(scripted::ChooserFolder(chooser), Home("x"));
      scripted::TypeChooserFileName(chooser, U16(c.typed));
      scripted::PressDone(chooser);
    }));
    EXPECT_EQ(Chosen(), U16((root_ / c.chosen).string()));
  }
}

TEST_F(FileChooserTest, TypingAFolderOpensItAndAMissingFolderIsSaid) {
  fs::create_directories(home_ / "inner");
  std::u16string folder;
  std::u16string nameAfter;
  std::vector<std::u16string> boxTexts;
  ASSERT_TRUE(Run(true, [&](HWND chooser) {
    scripted::TypeChooserFileName(chooser, u"inner");
    scripted::PressDone(chooser);
    folder = scripted::ChooserFolder(chooser);
    nameAfter = scripted::ChooserFileName(chooser);
    // The parent folder is missing, so the name cannot be accepted. The box is answered by the
    // hook during the run, and the act goes on with the same chooser.
    scripted::TypeChooserFileName(chooser, u"nowhere/file.reg");
    scripted::PressDone(chooser);
    EXPECT_EQ(scripted::ChooserFolder(chooser), Home("inner"));  // still open
    scripted::TypeChooserFileName(chooser, u"file.reg");
    scripted::PressDone(chooser);
  }));
  EXPECT_EQ(folder, Home("inner"));
  // Opening a typed folder empties the name field, so the folder's name is not taken for a file
  // name at the next Done.
  EXPECT_EQ(nameAfter, u"");
  // Exactly one box: neither the opened folder nor the final save may raise one.
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].caption, kTitle);
  EXPECT_NE(boxes_[0].text.find(u"does not exist"), std::u16string::npos);
  EXPECT_EQ(Chosen(), Home("inner/file.reg"));
}

TEST_F(FileChooserTest, OverwritePromptAsksAndNoKeepsTheChooserOpen) {
  Touch(home_ / "old.reg", "keep");
  boxAnswer_ = IDNO;
  int pressed = 0;
  ASSERT_TRUE(Run(true, [&](HWND chooser) {
    scripted::TypeChooserFileName(chooser, u"old.reg");
    // The question appears during this press and the hook answers No. The run must still be open
    // afterwards, or the second name could not become the result.
    scripted::PressDone(chooser);
    ++pressed;
    // Still open after No: the person picks another name.
    scripted::TypeChooserFileName(chooser, u"new.reg");
    scripted::PressDone(chooser);
  }));
  EXPECT_EQ(pressed, 1);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].caption, kTitle);
  EXPECT_EQ(boxes_[0].text, u"\"old.reg\" already exists.\nDo you want to replace it?");
  // The mask keeps the button bits and drops others, such as an icon, so only the Yes/No choice is
  // compared.
  EXPECT_EQ(boxes_[0].flags & MB_TYPEMASK, MB_YESNO);
  EXPECT_EQ(Chosen(), Home("new.reg"));

  boxes_.clear();
  boxAnswer_ = IDYES;
  ASSERT_TRUE(Run(true, [&](HWND chooser) {
    // A double tap in the save dialog has to pass the same overwrite question as a typed name
    // followed by Done.
    ASSERT_TRUE(scripted::DoubleTapChooserEntry(chooser, u"old.reg"));
  }));
  EXPECT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(Chosen(), Home("old.reg"));

  // Without the flag nobody is asked.
  boxes_.clear();
  ASSERT_TRUE(Run(true, [&](HWND chooser) {
    scripted::TypeChooserFileName(chooser, u"old.reg");
    scripted::PressDone(chooser);
  }, 0));
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(Chosen(), Home("old.reg"));
}

// A file is chosen by its own name: a file called ~ is that file, never
// the home folder, in either dialog.
TEST_F(FileChooserTest, AFileNamedTildeTappedAndDoneIsThatFile) {
  fs::create_directories(home_ / "x");
  Touch(home_ / "x" / "~", "mine");
  // The name ~ does not match *.reg, so with the usual filter the file would not be listed and
  // could not be tapped.
  filter_ = u"All Files (*.*)\0*.*\0";
  for (const bool save : {false, true}) {
    SCOPED_TRACE(save ? "save" : "open");
    boxes_.clear();
    boxAnswer_ = IDYES;
    ASSERT_TRUE(Run(save, [&](HWND chooser) {
      scripted::TypeChooserFileName(chooser, Home("x"));
      scripted::PressDone(chooser);
      // The name field shows the same "~" whether it was tapped or typed, so its text alone cannot
      // tell the two meanings apart. Tapped, it is the file in x; typed, as further below, it
      // opens the home folder.
      ASSERT_TRUE(scripted::TapChooserEntry(chooser, u"~"));
      EXPECT_EQ(scripted::ChooserFileName(chooser), u"~");
      scripted::PressDone(chooser);
    }, save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST));
    EXPECT_EQ(Chosen(), Home("x/~"));
    // Saving over it asks first, as for any file.
    EXPECT_EQ(boxes_.size(), save ? 1u : 0u);
  }
  // Typed, ~ still stands for the home folder.
  std::u16string folder;
  ASSERT_TRUE(Run(true, [&](HWND chooser) {
    scripted::TypeChooserFileName(chooser, Home("x"));
    scripted::PressDone(chooser);
    scripted::TypeChooserFileName(chooser, u"~");
    scripted::PressDone(chooser);
    folder = scripted::ChooserFolder(chooser);
    scripted::TypeChooserFileName(chooser, u"typed.reg");
    scripted::PressDone(chooser);
  }));
  EXPECT_EQ(folder, Home());
  EXPECT_EQ(Chosen(), Home("typed.reg"));
}

// A typed name that can only mean a folder never becomes a file's name.
TEST_F(FileChooserTest, ATypedNameEndingInASlashIsAFolderNeverAFile) {
  fs::create_directories(home_ / "sub");
  // A bare trailing slash, a trailing dot component, a missing folder below an existing one, and a
  // doubled slash. None of these may be shortened to a plain name.
  const std::u16string names[] = {u"newdir/", u"newdir/.", u"sub/newdir/", u"newdir//"};
  for (const std::u16string& typed : names) {
    SCOPED_TRACE(QString::fromStdU16String(typed).toStdString());
    boxes_.clear();
    int stillOpen = 0;
    ASSERT_TRUE(Run(true, [&](HWND chooser) {
      scripted::TypeChooserFileName(chooser, typed);
      scripted::PressDone(chooser);
      // The refused name must leave both the chooser and its folder as they were; sub/newdir/ must
      // not stop halfway in sub.
      if (scripted::ChooserFolder(chooser) == Home()) ++stillOpen;
      scripted::TypeChooserFileName(chooser, u"after.reg");
      scripted::PressDone(chooser);
    }, OFN_OVERWRITEPROMPT, u"reg"));
    EXPECT_EQ(stillOpen, 1);
    ASSERT_EQ(boxes_.size(), 1u);
    // With the default extension "reg" a dropped slash would turn newdir/ into the file
    // newdir.reg. The box saying the folder does not exist shows that the name was still read as a
    // folder.
    EXPECT_NE(boxes_[0].text.find(u"does not exist"), std::u16string::npos);
    EXPECT_EQ(Chosen(), Home("after.reg"));
  }
  EXPECT_FALSE(fs::exists(home_ / "newdir.reg"));
  // An existing folder typed with its slash opens.
  ASSERT_TRUE(Run(true, [&](HWND chooser) {
    scripted::TypeChooserFileName(chooser, u"sub/");
    scripted::PressDone(chooser);
    EXPECT_EQ(scripted::ChooserFolder(chooser), Home("sub"));
    scripted::TypeChooserFileName(chooser, u"in.reg");
    scripted::PressDone(chooser);
  }));
  EXPECT_EQ(Chosen(), Home("sub/in.reg"));
}

// A link whose target is missing is a name that is taken: saving onto it
// writes through it, so the person is asked.
TEST_F(FileChooserTest, ADanglingLinkGetsTheOverwriteQuestion) {
  // An existence test that follows links reports false for this name, as its target is missing.
  // The link itself has to be looked at for the question to appear. The file list leaves such
  // links out, so the test types the name.
  fs::create_symlink(root_ / "missing-target.reg", home_ / "link.reg");
  boxAnswer_ = IDNO;
  ASSERT_TRUE(Run(true, [&](HWND chooser) {
    scripted::TypeChooserFileName(chooser, u"link.reg");
    scripted::PressDone(chooser);
    scripted::TypeChooserFileName(chooser, u"other.reg");
    scripted::PressDone(chooser);
  }));
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, u"\"link.reg\" already exists.\nDo you want to replace it?");
  EXPECT_EQ(Chosen(), Home("other.reg"));

  boxes_.clear();
  boxAnswer_ = IDYES;
  ASSERT_TRUE(Run(true, [&](HWND chooser) {
    scripted::TypeChooserFileName(chooser, u"link.reg");
    scripted::PressDone(chooser);
  }));
  EXPECT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(Chosen(), Home("link.reg"));
}

TEST_F(FileChooserTest, ExtensionIsAddedOnlyWhenTheCallerGivesOne) {
  // As export asks: no default extension, the name stays as typed.
  ASSERT_TRUE(Run(true, [&](HWND chooser) {
    scripted::TypeChooserFileName(chooser, u"backup");
    scripted::PressDone(chooser);
  }));
  EXPECT_EQ(Chosen(), Home("backup"));
  // With one, the prompt looks at the name with the extension.
  Touch(home_ / "backup.reg");
  boxAnswer_ = IDYES;
  ASSERT_TRUE(Run(true, [&](HWND chooser) {
    scripted::TypeChooserFileName(chooser, u"backup");
    scripted::PressDone(chooser);
  }, OFN_OVERWRITEPROMPT, u"reg"));
  // The extension is added before the overwrite check. Checking the bare "backup" would find no
  // such file, and backup.reg would be replaced without a question.
  EXPECT_EQ(Chosen(), Home("backup.reg"));
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].text.find(u"backup.reg"), std::u16string::npos);
}

TEST_F(FileChooserTest, StartsInTheFolderOfTheLastFileChosenThenDocumentsThenHome) {
  std::u16string start;
  // Cancels as soon as the folder is read. A cancelled dialog must not count as a choice: after
  // the first look at home, the second one still moves on to Documents.
  const auto look = [&start](HWND chooser) {
    start = scripted::ChooserFolder(chooser);
    scripted::PressMenuBarButton(chooser, IDCANCEL);
  };
  Run(false, look);
  EXPECT_EQ(start, Home());
  fs::create_directories(home_ / "Documents");
  Run(false, look);
  EXPECT_EQ(start, Home("Documents"));

  fs::create_directories(root_ / "work");
  // The folder is remembered from the chosen path alone; a.reg itself is never created.
  ASSERT_TRUE(Run(true, [&](HWND chooser) {
    scripted::TypeChooserFileName(chooser, U16((root_ / "work" / "a.reg").string()));
    scripted::PressDone(chooser);
  }));
  Run(false, look);
  EXPECT_EQ(start, U16((root_ / "work").string()));

  // Another run remembers it from the settings in the configuration folder.
  shell::ForgetLastChosenFolder();
  Run(false, look);
  EXPECT_EQ(start, U16((root_ / "work").string()));
  std::ifstream settings(root_ / "config" / "hivepad" / "settings");
  std::string line;
  std::getline(settings, line);
  // Settings are lines of key=value, and the file lies below XDG_CONFIG_HOME, which SetUp points
  // into the temporary folder.
  EXPECT_EQ(line, "last-folder=" + (root_ / "work").string());

  // A remembered folder that is gone no longer counts.
  fs::remove_all(root_ / "work");
  shell::ForgetLastChosenFolder();
  Run(false, look);
  // The settings file still names the removed folder, so the chooser has to check that it exists
  // before falling back to Documents.
  EXPECT_EQ(start, Home("Documents"));
}

TEST_F(FileChooserTest, UnicodeAndLongNamesAreListedAndChosen) {
  const std::string unicode = "Sch\u00f6n \u6ce8\u518c \U0001F41D.reg";
  // 244 characters, which fits the usual limit of 255 bytes for one name. The whole path does not
  // fit the buffer of 256: 27 for the temporary folder, 5 for /home, a slash and 244 make 277.
  const std::string longName = (QString(240, QChar('n')) + QStringLiteral(".reg")).toStdString();
  Touch(home_ / unicode);
  Touch(home_ / longName);
  std::vector<std::u16string> names;
  ASSERT_TRUE(Run(false, [&](HWND chooser) {
    names = Names(chooser);
    ASSERT_TRUE(scripted::DoubleTapChooserEntry(chooser, U16(unicode)));
  }));
  // The order ignores case: by character code the capital S of the other name would come before n.
  EXPECT_EQ(names, (std::vector<std::u16string>{U16(longName), U16(unicode)}));
  EXPECT_EQ(Chosen(), Home(unicode));

  // A path longer than the caller's buffer is said, not cut.
  boxes_.clear();
  ASSERT_TRUE(Run(false, [&](HWND chooser) {
    ASSERT_TRUE(scripted::DoubleTapChooserEntry(chooser, U16(longName)));
    EXPECT_EQ(scripted::ChooserFolder(chooser), Home());  // still open
    ASSERT_TRUE(scripted::DoubleTapChooserEntry(chooser, U16(unicode)));
  }));
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].text.find(u"too long"), std::u16string::npos);
  EXPECT_EQ(Chosen(), Home(unicode));
}

TEST_F(FileChooserTest, AFolderThatCannotBeOpenedIsSaidAndTheChooserStays) {
  fs::create_directories(home_ / "gone");
  Touch(home_ / "here.reg");
  std::u16string folder;
  std::vector<std::u16string> names;
  EXPECT_FALSE(Run(false, [&](HWND chooser) {
    // Removing the folder once the chooser is open leaves a stale row, so the tap finds an entry
    // whose folder can no longer be read.
    fs::remove(home_ / "gone");  // after it was listed
    EXPECT_TRUE(scripted::TapChooserEntry(chooser, u"gone"));
    folder = scripted::ChooserFolder(chooser);
    names = Names(chooser);
    scripted::PressMenuBarButton(chooser, IDCANCEL);
  }));
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].text.find(u"cannot be opened"), std::u16string::npos);
  EXPECT_NE(boxes_[0].text.find(Home("gone")), std::u16string::npos);
  EXPECT_EQ(folder, Home());
  // A failed open keeps the old list and folder in place; the list is not read again, so the
  // missing folder still shows.
  EXPECT_EQ(names, (std::vector<std::u16string>{u"gone/", u"here.reg"}));
}

TEST_F(FileChooserTest, ListingAFolderOpensNoneOfItsFiles) {
  Touch(home_ / "registry.db");
  Touch(home_ / "registry.db-shm");
  Touch(home_ / "one.reg");
  fs::create_directories(home_ / "sub");
  // Nonblocking, so that the read loop below ends when the queue is empty instead of waiting for
  // another event.
  const int watcher = inotify_init1(IN_NONBLOCK);
  ASSERT_GE(watcher, 0);
  // The watch is added after the files are created, so the opens done by Touch are not counted. It
  // covers the direct entries of the folder, not the contents of sub.
  ASSERT_GE(inotify_add_watch(watcher, home_.c_str(), IN_OPEN), 0);
  std::vector<std::u16string> names;
  Run(false, [&](HWND chooser) {
    names = Names(chooser);
    // Selecting a file must not open it either.
    ASSERT_TRUE(scripted::TapChooserEntry(chooser, u"one.reg"));
    scripted::PressMenuBarButton(chooser, IDCANCEL);
  });
  // Every open of something inside the folder names it; the folder's own
  // reads come without a name.
  std::vector<std::string> opened;
  // The buffer is read as inotify_event structures, so it needs their alignment.
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t got = read(watcher, buffer, sizeof buffer);
    if (got <= 0) break;
    // One read can return several events packed one after another, each a fixed header followed by
    // len bytes of name.
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->len > 0) opened.emplace_back(event->name);
      // len includes the padding after the name, so it gives the exact step. For "one.reg", 8
      // bytes with its null, the name is padded to 16 and the step is 16 + 16 = 32.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  close(watcher);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"sub/", u"one.reg"}));
  EXPECT_TRUE(opened.empty()) << "opened: " << (opened.empty() ? "" : opened[0]);
}

TEST_F(FileChooserTest, TenThousandFilesAllListInOrder) {
  for (int i = 0; i < 10000; ++i) {
    char name[32];
    // Counts down, so the first file made is f09999 and the last f00000; a list in order of
    // creation would fail. Five padded digits make the order of names the same as the order of
    // numbers.
    std::snprintf(name, sizeof name, "f%05d.reg", 9999 - i);
    Touch(home_ / name, "");
  }
  std::vector<std::u16string> names;
  Run(false, [&](HWND chooser) {
    names = Names(chooser);
    scripted::PressMenuBarButton(chooser, IDCANCEL);
  });
  ASSERT_EQ(names.size(), 10000u);
  EXPECT_EQ(names.front(), u"f00000.reg");
  EXPECT_EQ(names.back(), u"f09999.reg");
}

TEST_F(FileChooserTest, TitleOkIsDoneAndCancelChangesNothing) {
  ASSERT_TRUE(Run(true, [&](HWND chooser) {
    EXPECT_TRUE(scripted::HasTitleOkButton(chooser));
    scripted::TypeChooserFileName(chooser, u"ok.reg");
    scripted::PressTitleOk(chooser);
  }));
  EXPECT_EQ(Chosen(), Home("ok.reg"));
  EXPECT_FALSE(Run(true, [&](HWND chooser) {
    scripted::TypeChooserFileName(chooser, u"cancelled.reg");
    scripted::PressMenuBarButton(chooser, IDCANCEL);
  }));
  EXPECT_EQ(Chosen(), u"");
  // Done with nothing typed says so and stays.
  boxes_.clear();
  EXPECT_FALSE(Run(true, [&](HWND chooser) {
    // An empty name is refused with a message and the chooser stays open, so the act still has to
    // cancel to end the run.
    scripted::PressDone(chooser);
    scripted::PressMenuBarButton(chooser, IDCANCEL);
  }));
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, u"Type a name for the file.");
}

TEST_F(FileChooserTest, AnswerQueuedByTheHookEndsTheChooser) {
  std::u16string seenTitle;
  ASSERT_TRUE(Run(false, [&](HWND chooser) {
    seenTitle = scripted::NavigationBarTitle();
    EXPECT_NE(chooser, nullptr);
    // The act presses nothing: the queued path alone ends the dialog as a success. The test does
    // not create that file.
    scripted::QueueFileDialogAnswer(u"/tmp/queued.reg");
  }));
  EXPECT_EQ(seenTitle, kTitle);
  EXPECT_EQ(Chosen(), u"/tmp/queued.reg");
}

TEST(FilePattern, MatchesAsTheDeviceDoes) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  };
  // A pattern must cover the whole name, *.* also takes a name without a dot, and ? needs exactly
  // one character. For "abcabd" with *ab? the first ab leaves "abd" over, so the star must retry
  // at the second one. The long row of a's fails only at the end, where trying every split of the
  // stars would take very long. Case is ignored for accented letters too.
  const Case cases[] = {
      {"a.reg", "*.reg", true},     {"A.REG", "*.reg", true},    {"a.reg.txt", "*.reg", false},
      {".reg", "*.reg", true},      {"areg", "*.reg", false},    {"x", "*.*", true},
      {"ab", "a?", true},           {"a", "a?", false},          {"abcabd", "*ab?", true},
      {"aaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*c", false}, {"", "*", true},
      {"\u00c9T\u00c9.reg", "\u00e9t\u00e9.*", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shell::MatchesFilePattern(QString::fromUtf8(c.name), QString::fromUtf8(c.pattern)),
              c.matches)
        << c.name << " ~ " << c.pattern;
  }
}

TEST(ShellSettings, AListKeepsItsOrderAndItsPlaceAmongTheOtherKeys) {
  char pattern[] = "/tmp/hivepad-settings-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  {
    // The inner block ends this before the folder is removed, so the variable does not point at a
    // deleted folder.
    ScopedEnv config("XDG_CONFIG_HOME", pattern);
    EXPECT_TRUE(shell::ReadSettingList("favorite").isEmpty());
    ASSERT_TRUE(shell::WriteSetting("first", "1"));
    // A newline or an equals sign could break a line of key=value, and the empty and repeated
    // entries could be lost. The list must come back with all five entries in order.
    const QStringList odd = {"HKEY_USERS\\A", "B\nC", "", "favorite=x", "HKEY_USERS\\A"};
    ASSERT_TRUE(shell::WriteSettingList("favorite", odd));
    ASSERT_TRUE(shell::WriteSetting("last", "2"));
    EXPECT_EQ(shell::ReadSettingList("favorite"), odd);
    EXPECT_EQ(shell::ReadSetting("favorite"), "HKEY_USERS\\A");  // the first of them

    // A shorter list replaces the whole list where it stood.
    ASSERT_TRUE(shell::WriteSettingList("favorite", {"Z"}));
    std::ifstream in(fs::path(pattern) / "hivepad" / "settings");
    // The extra parentheses around the first iterator keep the line from being read as the
    // declaration of a function.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The five earlier entries shrink to one line, which stays between first and last instead of
    // moving to the end.
    EXPECT_EQ(text, "first=1\nfavorite=Z\nlast=2\n");

    // An empty list removes the key; the others stay.
    ASSERT_TRUE(shell::WriteSettingList("favorite", {}));
    EXPECT_TRUE(shell::ReadSettingList("favorite").isEmpty());
    EXPECT_EQ(shell::ReadSetting("first"), "1");
    EXPECT_EQ(shell::ReadSetting("last"), "2");
    // A key with a newline would spill into another line of the file, so the write is refused.
    EXPECT_FALSE(shell::WriteSettingList("bad\nkey", {"x"}));
  }
  std::error_code ignored;
  fs::remove_all(pattern, ignored);
}

TEST(ShellSettings, KeepsOtherKeysAndOddValues) {
  char pattern[] = "/tmp/hivepad-settings-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  {
    ScopedEnv config("XDG_CONFIG_HOME", pattern);
    EXPECT_EQ(shell::SettingsFilePath(), QString::fromUtf8(pattern) + "/hivepad/settings");
    EXPECT_EQ(shell::ReadSetting("last-folder"), QString());
    // The final carriage return would be lost if lines were trimmed on reading, and the newline
    // would cut the value short if it were stored as it is.
    const QString odd = QString::fromUtf8("/a\\b\nc=d \u00e9\r");
    ASSERT_TRUE(shell::WriteSetting("last-folder", odd));
    ASSERT_TRUE(shell::WriteSetting("other", "1"));
    // The second write must replace the first line: reading takes the first entry of a key, so an
    // added duplicate would still give the old value.
    ASSERT_TRUE(shell::WriteSetting("last-folder", odd + "2"));
    EXPECT_EQ(shell::ReadSetting("last-folder"), odd + "2");
    EXPECT_EQ(shell::ReadSetting("other"), "1");
    EXPECT_FALSE(shell::WriteSetting("bad=key", "x"));
    // Written by renaming a whole new file: no temporary file is left.
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(fs::path(pattern) / "hivepad")) {
      files.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(files, std::vector<std::string>{"settings"});
  }
  {
    // A relative XDG_CONFIG_HOME does not count, so the path falls back to .config below HOME.
    ScopedEnv config("XDG_CONFIG_HOME", "relative/is/ignored");
    ScopedEnv home("HOME", pattern);
    EXPECT_EQ(shell::SettingsFilePath(), QString::fromUtf8(pattern) + "/.config/hivepad/settings");
  }
  std::error_code ignored;
  fs::remove_all(pattern, ignored);
}

// The settings file is read whole: writing one setting keeps every other
// line of a large file, and a file too large to be ours is neither read
// nor cut.
TEST(ShellSettings, LargeFilesAreKeptWholeAndFilesTooLargeAreLeftAlone) {
  char pattern[] = "/tmp/hivepad-settings-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  ScopedEnv config("XDG_CONFIG_HOME", pattern);
  const fs::path file = fs::path(pattern) / "hivepad" / "settings";
  fs::create_directories(file.parent_path());
  struct Case {
    const char* label;
    std::size_t fillerLines;  // of 100 bytes each
    bool ours;
  };
  // The bound lies between the last two sizes: 41000 lines with the first and last line make
  // 4,100,017 bytes, 45000 make 4,500,017.
  const Case cases[] = {
      {"past one MiB", 15000, true},   // 1.5 MB
      {"just below the bound", 41000, true},
      {"past the bound", 45000, false},  // 4.5 MB
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Lines of 100 bytes: k, a number of 7 digits, =, filler.
    std::string text = "first=1\n";
    for (std::size_t i = 0; i < c.fillerLines; ++i) {
      text += 'k';
      // Starting at 1000000 keeps the number at 7 digits for every i used here, so a line is 1 + 7
      // + 1 + 90 + 1 = 100 bytes.
      text += std::to_string(1000000 + i);
      text += '=';
      text.append(90, 'f');
      text += '\n';
    }
    // Placed at the very end, so it can be read only if the file was taken in whole.
    text += "last=end\n";
    Touch(file, text);
    EXPECT_EQ(shell::ReadSetting("last"), c.ours ? QStringLiteral("end") : QString());
    // For a file past the bound the write reports failure rather than saving a part of it, and the
    // read above gives an empty value.
    EXPECT_EQ(shell::WriteSetting("last-folder", "/somewhere"), c.ours);
    std::ifstream in(file, std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (c.ours) {
      // A new key goes after all existing lines, which must come through byte for byte.
      EXPECT_EQ(after, text + "last-folder=/somewhere\n");
      EXPECT_EQ(shell::ReadSetting("last"), "end");
      EXPECT_EQ(shell::ReadSetting("last-folder"), "/somewhere");
    } else {
      EXPECT_EQ(after, text);
    }
  }
  std::error_code ignored;
  fs::remove_all(pattern, ignored);
}

}  // namespace
