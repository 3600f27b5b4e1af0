/*
 * Shows one folder as a touch list with a path line, a name field and a type box, and hands what
 * the user does to the callbacks in FileChooserActions. ShowFolder puts a new listing into
 * FolderModel, EntryDelegate paints straight from the model's entries, and the row numbers given
 * to the callbacks index that same vector. A click goes through RowClicked to the tapped callback,
 * which may replace the listing before it returns. The event filter sees the list's keys and mouse
 * events first, and compares listing numbers to catch a double tap that began on an older listing.
 */
#include "platform/services/file_chooser_widget.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "platform/shell/screen_style.h"

namespace shell {

// The rows of the list; texts are made when a row is drawn, so a folder of
// thousands of files lists at once.
class FolderModel : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  // The begin and end calls make the view drop its selection, current row and cached indexes,
  // which would otherwise point into the old entries. References taken from Entries() are invalid
  // after this.
  void Reset(std::vector<FolderEntry> entries) {
    beginResetModel();
    entries_ = std::move(entries);
    endResetModel();
  }
  const std::vector<FolderEntry>& Entries() const { return entries_; }

  int rowCount(const QModelIndex& parent) const override {
    // A list has no children, so a valid parent gets no rows.
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= rowCount(QModelIndex())) return QVariant();
    // The delegate draws without these roles; the view's type-ahead search and accessibility tools
    // read the name through them.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
      return entries_[static_cast<std::size_t>(index.row())].name;
    }
    return QVariant();
  }

 private:
  std::vector<FolderEntry> entries_;
};

namespace {

constexpr int kRowHeight = 36;
constexpr int kIconWidth = 22;

// Below 10 of a unit one decimal is kept, from there on none: 1536 bytes give "1.5 KB", 20480 give
// "20 KB". Gigabytes keep one decimal at any size.
QString SizeText(std::int64_t bytes) {
  if (bytes < 1024) return QStringLiteral("%1 B").arg(bytes);
  const double kb = static_cast<double>(bytes) / 1024.0;
  if (kb < 1024.0) return QStringLiteral("%1 KB").arg(kb, 0, 'f', kb < 10 ? 1 : 0);
  const double mb = kb / 1024.0;
  if (mb < 1024.0) return QStringLiteral("%1 MB").arg(mb, 0, 'f', mb < 10 ? 1 : 0);
  return QStringLiteral("%1 GB").arg(mb / 1024.0, 0, 'f', 1);
}

QString DateText(std::int64_t seconds) {
  // fromSecsSinceEpoch yields local time, so the text follows the device's time zone.
  return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd hh:mm"));
}

void DrawIcon(QPainter& painter, const QRect& box, bool folder) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // Half-pixel edges let the one-pixel antialiased outline fill whole pixels instead of blurring
  // over two. In a 36-pixel row starting at 0 the integer centre is 17, so the icon starts at 8.5.
  const QRectF area(box.left() + 2.5, box.center().y() - 8.5, 16, 17);
  if (folder) {
    painter.setPen(QColor(0xb0, 0x84, 0x1c));
    painter.setBrush(QColor(0xf2, 0xc1, 0x4e));
    painter.drawRoundedRect(QRectF(area.left(), area.top() + 3, 16, 13), 2, 2);
    painter.drawRect(QRectF(area.left(), area.top() + 1, 7, 3));
  } else {
    painter.setPen(QColor(0x6b, 0x7a, 0x89));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(area.left() + 2, area.top(), 12, 16));
    painter.drawLine(QPointF(area.left() + 5, area.top() + 5), QPointF(area.left() + 11, area.top() + 5));
    painter.drawLine(QPointF(area.left() + 5, area.top() + 9), QPointF(area.left() + 11, area.top() + 9));
  }
  painter.restore();
}

// Two lines per row: the name, and the date with the size (or "Folder").
class EntryDelegate : public QStyledItemDelegate {
 public:
  // The model is borrowed, not owned, and has to outlive any painting.
  EntryDelegate(QObject* parent, const FolderModel* model)
      : QStyledItemDelegate(parent), model_(model) {}

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    // The height is the same for each row, which setUniformItemSizes in the constructor relies on.
    return QSize(100, kRowHeight);
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // A row of -1 turns into a huge unsigned number here, so the one comparison below rejects both
    // ends of the range.
    const auto row = static_cast<std::size_t>(index.row());
    if (row >= model_->Entries().size()) return;
    const FolderEntry& entry = model_->Entries()[row];
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    // The view uses one painter for many rows, so the font and pen set here must not leak into the
    // next one.
    painter->save();
    painter->fillRect(option.rect, selected ? kAccentColor : QColor(Qt::white));
    painter->setPen(QColor(0xe3, 0xe7, 0xeb));
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    DrawIcon(*painter, QRect(option.rect.left() + 2, option.rect.top(), kIconWidth, option.rect.height()),
             entry.folder);
    const QRect text = option.rect.adjusted(kIconWidth + 6, 2, -4, -2);
    const QFont nameFont = SansFont(13);
    const QFont detailFont = SansFont(11);
    painter->setFont(nameFont);
    painter->setPen(selected ? QColor(Qt::white) : QColor(0x1d, 0x2b, 0x3a));
    // The name gets the upper half and one pixel more. In a 36-pixel row at 0 the text area is 32
    // high from 2, so the name box covers 2 to 18 and the details take 15 pixels from 18.
    const QRect nameBox(text.left(), text.top(), text.width(), text.height() / 2 + 1);
    // Cutting in the middle keeps both the start of the name and its extension readable.
    painter->drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(nameFont).elidedText(entry.name, Qt::ElideMiddle, text.width()));
    painter->setFont(detailFont);
    painter->setPen(selected ? QColor(0xdd, 0xe8, 0xf7) : QColor(0x6b, 0x7a, 0x89));
    const QString details = DateText(entry.modified) + QStringLiteral("   ") +
                            (entry.folder ? QStringLiteral("Folder") : SizeText(entry.size));
    const QRect detailBox(text.left(), nameBox.bottom(), text.width(), text.bottom() - nameBox.bottom());
    painter->drawText(detailBox, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(detailFont).elidedText(details, Qt::ElideRight, text.width()));
    painter->restore();
  }

 private:
  const FolderModel* model_;
};

QString FieldStyle() {
  return QStringLiteral(
      "QLineEdit, QComboBox { background: #ffffff; color: #1d2b3a; border: 1px solid #9aa5b1;"
      " border-radius: 3px; padding: 2px 4px; min-height: 22px; }");
}

}  // namespace

FileChooserWidget::FileChooserWidget(QWidget* parent)
    : QWidget(parent),
      up_(new QPushButton(QStringLiteral("Up"), this)),
      folderLabel_(new QLabel(this)),
      list_(new QListView(this)),
      model_(new FolderModel(this)),
      name_(new QLineEdit(this)),
      type_(new QComboBox(this)) {
  setObjectName(QStringLiteral("fileChooser"));
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(0xf4, 0xf6, 0xf8));
  setPalette(colours);
  setFont(SansFont(12));

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 4, 4, 4);
  column->setSpacing(4);

  auto* top = new QHBoxLayout();
  // Without focus on the button, a tap on Up leaves the keyboard in the list or the name field.
  up_->setFocusPolicy(Qt::NoFocus);
  up_->setFixedHeight(28);
  up_->setMinimumWidth(44);
  up_->setStyleSheet(QStringLiteral(
      "QPushButton { background: #ffffff; color: #1d2b3a; border: 1px solid #9aa5b1;"
      " border-radius: 3px; padding: 0 8px; }"
      "QPushButton:pressed { background: #d9e1ea; } QPushButton:disabled { color: #a3acb6; }"));
  // A folder name may contain what looks like markup; plain text shows it literally.
  folderLabel_->setTextFormat(Qt::PlainText);
  // Otherwise the label's text would set a minimum width and a long path could keep the chooser
  // from narrowing.
  folderLabel_->setMinimumWidth(1);
  folderLabel_->setStyleSheet(QStringLiteral("color: #1d2b3a;"));
  top->addWidget(up_, 0);
  top->addWidget(folderLabel_, 1);
  column->addLayout(top);

  list_->setModel(model_);
  // setItemDelegate does not take ownership; the list deletes the delegate because it is its
  // parent.
  list_->setItemDelegate(new EntryDelegate(list_, model_));
  list_->setUniformItemSizes(true);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  list_->setStyleSheet(QStringLiteral("QListView { background: #ffffff; border: 1px solid #9aa5b1; }"));
  // Mouse events arrive at the viewport and key events at the list itself, so eventFilter has to
  // watch both.
  list_->viewport()->installEventFilter(this);
  list_->installEventFilter(this);
  column->addWidget(list_, 1);

  // Adds a row with a label of fixed width, so that the fields below each other start at the same
  // place.
  const auto labelled = [this, column](const QString& label, QWidget* field) {
    auto* row = new QHBoxLayout();
    auto* text = new QLabel(label, this);
    text->setFixedWidth(40);
    text->setStyleSheet(QStringLiteral("color: #1d2b3a;"));
    row->addWidget(text, 0);
    row->addWidget(field, 1);
    column->addLayout(row);
  };
  name_->setStyleSheet(FieldStyle());
  type_->setStyleSheet(FieldStyle());
  type_->setFocusPolicy(Qt::NoFocus);
  // The box is sized for four characters, not for its longest description, which could be wider
  // than the screen.
  type_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  type_->setMinimumContentsLength(4);
  labelled(QStringLiteral("Name:"), name_);
  labelled(QStringLiteral("Type:"), type_);

  QObject::connect(up_, &QPushButton::clicked, this, [this] {
    if (actions_.up) actions_.up();
  });
  // clicked comes with the release, after the press has recorded its listing number in
  // eventFilter.
  QObject::connect(list_, &QListView::clicked, this,
                   [this](const QModelIndex& index) { RowClicked(index.row()); });
  QObject::connect(list_, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
    const auto row = static_cast<std::size_t>(index.row());
    // Folders are left out because a single tap already reports them through RowClicked.
    if (row < model_->Entries().size() && !model_->Entries()[row].folder &&
        actions_.doubleTapped) {
      actions_.doubleTapped(index.row());
    }
  });
  QObject::connect(name_, &QLineEdit::returnPressed, this, [this] {
    if (actions_.accept) actions_.accept();
  });
  // activated fires for the user's choice only, not for setCurrentIndex, so SetTypes can fill the
  // box without reporting a change.
  QObject::connect(type_, &QComboBox::activated, this, [this](int index) {
    if (actions_.typeChosen) actions_.typeChosen(index);
  });
}

void FileChooserWidget::SetTypes(const QStringList& descriptions, int current) {
  type_->clear();
  type_->addItems(descriptions);
  type_->setCurrentIndex(current);
  // With one type or none there is nothing to choose; ChooseType then refuses as well.
  type_->setEnabled(descriptions.size() > 1);
}

void FileChooserWidget::ShowFolder(const QString& folder, std::vector<FolderEntry> entries,
                                   bool hasParent) {
  folder_ = folder;
  // Must change with each listing, even when the same folder is shown again, since the rows may
  // differ.
  ++listingNumber_;
  model_->Reset(std::move(entries));
  list_->scrollToTop();
  up_->setEnabled(hasParent);
  ShowFolderName();
}

void FileChooserWidget::ShowFolderName() {
  // The end of a long path says most: it is cut at the front.
  folderLabel_->setToolTip(folder_);
  // Elided afresh from the full path in folder_, never from the shortened label. A width of 300
  // with a 44-pixel button leaves 240 pixels; in a very narrow window 40 is the floor.
  folderLabel_->setText(folderLabel_->fontMetrics().elidedText(
      folder_, Qt::ElideLeft, std::max(40, width() - up_->width() - 16)));
}

void FileChooserWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The cut depends on the width, so it is made again after each resize.
  ShowFolderName();
}

const std::vector<FolderEntry>& FileChooserWidget::Entries() const { return model_->Entries(); }

QString FileChooserWidget::Name() const { return name_->text(); }

void FileChooserWidget::SetName(const QString& name) { name_->setText(name); }

QString FileChooserWidget::TypeText() const { return type_->currentText(); }

bool FileChooserWidget::ChooseType(const QString& description) {
  const int index = type_->findText(description);
  // Also false when the box is disabled, even if its single type has that description.
  if (index < 0 || !type_->isEnabled()) return false;
  type_->setCurrentIndex(index);
  // setCurrentIndex does not emit activated, so the callback is called by hand.
  if (actions_.typeChosen) actions_.typeChosen(index);
  return true;
}

bool FileChooserWidget::NameHasFocus() const {
  // The field that holds the focus whenever the screen has it.
  return focusWidget() == name_ || window()->focusWidget() == name_;
}

void FileChooserWidget::FocusStart() {
  // When saving, the suggested name is selected so that typing replaces it; when opening, the list
  // takes the keys, so Return and Backspace work at once.
  if (save_) {
    name_->setFocus();
    name_->selectAll();
  } else {
    list_->setFocus();
  }
}

void FileChooserWidget::RowClicked(int row) {
  if (actions_.tapped) actions_.tapped(row);
}

bool FileChooserWidget::TapRow(int row, bool twice) {
  if (row < 0 || row >= model_->rowCount(QModelIndex())) return false;
  const QModelIndex index = model_->index(row);
  // Must come before visualRect, which gives viewport coordinates: a row scrolled out of sight
  // would have its middle outside the viewport.
  list_->scrollTo(index);
  const QPoint point = list_->visualRect(index).center();
  QWidget* surface = list_->viewport();
  // sendEvent delivers at once, so the callbacks have run when it returns. The point stays fixed
  // for a double tap, like a finger that does not move, even if the first tap changes the listing.
  const auto send = [surface, point](QEvent::Type type, Qt::MouseButton button,
                                     Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(point), surface->mapToGlobal(QPointF(point)), button,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(surface, &event);
  };
  send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
  if (twice) {
    // Qt reports the second press of a double tap as a double click, not as another press.
    send(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
  }
  return true;
}

void FileChooserWidget::TapUp() { up_->click(); }

void FileChooserWidget::PressEnterInName() {
  // Moves the focus as a real user would; the press alone makes the line edit emit returnPressed.
  name_->setFocus();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QApplication::sendEvent(name_, &press);
}

bool FileChooserWidget::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_->viewport()) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        // Say the press stores 4 and its release opens a folder, making the listing 5: the double
        // click that follows finds 4 against 5 and is dropped.
        pressListingNumber_ = listingNumber_;
        break;
      case QEvent::MouseButtonDblClick:
        // The first tap opened a folder: the second is no tap on its rows.
        if (pressListingNumber_ != listingNumber_) {
          // The release ending the dropped double click must go too, or the list would get it
          // without its press. The flag clears itself there, so the next tap works normally.
          swallowRelease_ = true;
          return true;
        }
        break;
      case QEvent::MouseButtonRelease:
        if (swallowRelease_) {
          swallowRelease_ = false;
          return true;
        }
        break;
      default:
        break;
    }
  } else if (watched == list_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      const QModelIndex current = list_->currentIndex();
      if (current.isValid()) {
        // This reference points into the model and must not be used after a callback, which may
        // replace the entries.
        const FolderEntry& entry = model_->Entries()[static_cast<std::size_t>(current.row())];
        if (entry.folder) {
          RowClicked(current.row());
        } else if (actions_.doubleTapped) {
          actions_.doubleTapped(current.row());
        }
      }
      // Consumed even without a current row, so that the list's own Return handling does not act
      // as well.
      return true;
    }
    if (key == Qt::Key_Backspace) {
      if (actions_.up) actions_.up();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void FileChooserWidget::keyPressEvent(QKeyEvent* event) {
  // Escape reaches this widget when the focused child leaves it unhandled.
  if (event->key() == Qt::Key_Escape) {
    if (actions_.cancel) actions_.cancel();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace shell
