// Internal to the shell: the look of the device's file chooser: the folder
// with an Up button, a finger-sized list of subfolders and files (name,
// date, size), the name field and the file type. It only shows and
// reports; file_chooser.cpp decides what a choice means.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "platform/services/folder_listing.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

namespace shell {

class FolderModel;

struct FileChooserActions {
  std::function<void(int row)> tapped;        // a tap on a row
  std::function<void(int row)> doubleTapped;  // a double tap on a file's row
  std::function<void()> up;                   // the Up button, Backspace in the list
  std::function<void()> accept;               // Enter in the name field
  std::function<void()> cancel;               // Escape
  std::function<void(int index)> typeChosen;  // another file type
};

class FileChooserWidget : public QWidget {
 public:
  explicit FileChooserWidget(QWidget* parent);

  // Saving: the name field has the focus when the chooser opens.
  void SetSave(bool save) { save_ = save; }

  void SetActions(FileChooserActions actions) { actions_ = std::move(actions); }
  void SetTypes(const QStringList& descriptions, int current);
  void ShowFolder(const QString& folder, std::vector<FolderEntry> entries, bool hasParent);

  const std::vector<FolderEntry>& Entries() const;
  QString Folder() const { return folder_; }
  QString Name() const;
  void SetName(const QString& name);
  QString TypeText() const;
  bool NameHasFocus() const;
  void FocusStart();

  // The scripted user's hands: taps at the row's middle, through the
  // list's own mouse handling.
  bool TapRow(int row, bool twice);
  void TapUp();
  void PressEnterInName();
  // Picks the type of that description in the type box; false when absent.
  bool ChooseType(const QString& description);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void RowClicked(int row);
  void ShowFolderName();

  bool save_ = false;
  QString folder_;
  FileChooserActions actions_;
  QPushButton* up_;
  QLabel* folderLabel_;
  QListView* list_;
  FolderModel* model_;
  QLineEdit* name_;
  QComboBox* type_;
  // Each new listing gets a new number, so that the second tap of a double
  // tap that opened a folder does not act on the row now under the finger.
  int listingNumber_ = 0;
  int pressListingNumber_ = 0;
  bool swallowRelease_ = false;
};

}  // namespace shell
