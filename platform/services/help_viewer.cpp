// The device's browser: a QTextBrowser that fills the screen below the
// navigation bar, runs as a modal window and closes with the bar's OK.
#include "platform/services/help_viewer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>

#include "platform/dialogs.h"
#include "platform/services/device_paths.h"
#include "platform/shell/device_screen.h"
#include "platform/shell/message_queue.h"
#include "platform/shell/modal_state.h"
#include "platform/shell/screen_style.h"
#include "platform/shell/user_double.h"
#include "platform/shell/window_creation.h"
#include "platform/shell/window_placement.h"
#include "platform/shell/window_table.h"

namespace shell {
namespace {

// Escape is sent to the viewer's window as the command of its OK button instead of being handled
// here, so the key and the bar close the page by the same path through ViewerProc.
class PageBrowser : public QTextBrowser {
 public:
  using QTextBrowser::QTextBrowser;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // The device's Back key (Escape on a keyboard) leaves the browser.
    if (event->key() == Qt::Key_Escape) {
      if (WindowRecord* record = RecordOfWidget(this)) {
        SendMessageW(record->handle, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      }
      return;
    }
    QTextBrowser::keyPressEvent(event);
  }
};

// Kept in the window record's data, which owns it. closed stays null until RunPageViewer sets it,
// and CloseViewer does nothing before that.
struct ViewerData : ControlData {
  PageBrowser* browser = nullptr;
  bool* closed = nullptr;  // on RunPageViewer's stack
};

// The class name check is what makes the cast valid: the data of a window of another class has
// another type. Null for an unknown handle too, so callers can pass a handle whose window has
// gone.
ViewerData* FindViewerData(HWND window) {
  WindowRecord* record = FindRecord(window);
  if (record == nullptr || record->className != kViewerClassName) return nullptr;
  return static_cast<ViewerData*>(record->data.get());
}

// Sets the flag that RunPageViewer's loop watches and hides the window, but does not destroy it.
// OK, WM_CLOSE and the modal callbacks all end here, and a second call returns early because the
// flag is already set.
void CloseViewer(HWND window) {
  ViewerData* data = FindViewerData(window);
  if (data == nullptr || data->closed == nullptr || *data->closed) return;
  *data->closed = true;
  // Hidden now; destroyed when its loop ends.
  WindowRecord* record = FindRecord(window);
  record->style &= ~WS_VISIBLE;
  ApplyVisibility(*record);
  UpdateScreenChrome();
}

// Both paths are made absolute and cleaned first, so ".." steps are gone before the prefixes are
// compared. With the root /srv/device, the file /srv/device/../a.htm becomes /srv/a.htm and fails,
// and /srv/device2/a.htm fails because of the added slash.
bool IsInsideDeviceFolder(const QString& file) {
  const QString root = QDir::cleanPath(QFileInfo(DeviceRoot()).absoluteFilePath());
  const QString path = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
  return path.startsWith(root + QChar('/'));
}

// The page's own title, else its file name.
QString PageTitle(const QTextBrowser& browser) {
  // simplified() strips the blanks around the title, so a title of blanks alone counts as empty
  // and gives way to the file name.
  const QString title = browser.documentTitle().simplified();
  return title.isEmpty() ? browser.source().fileName() : title;
}

// Runs on each change of source, so the bar follows the page as links are opened.
void ShowTitle(HWND window) {
  WindowRecord* record = FindRecord(window);
  ViewerData* data = FindViewerData(window);
  if (record == nullptr || data == nullptr) return;
  record->text = ToU16(PageTitle(*data->browser));
  UpdateScreenChrome();
}

// A tapped link: places in the page and other local pages of the device
// open here; the device is offline, so anything else leads nowhere.
void FollowLink(HWND window, const QUrl& link) {
  ViewerData* data = FindViewerData(window);
  if (data == nullptr) return;
  // A relative link is taken from the current page. A bare "#part" resolves to the same file with
  // a fragment: toLocalFile() leaves the fragment out for the checks below, while setSource() gets
  // it and scrolls there.
  const QUrl target = data->browser->source().resolved(link);
  if (!target.isLocalFile()) return;
  const QString file = target.toLocalFile();
  if (!QFileInfo(file).isFile() || !IsInsideDeviceFolder(file)) return;
  data->browser->setSource(target);
}

QWidget* CreateBrowser(WindowRecord& record, QWidget* parent) {
  auto data = std::make_unique<ViewerData>();
  auto* browser = new PageBrowser(parent);
  browser->setObjectName(QStringLiteral("pageViewer"));
  // With this off the browser opens nothing by itself and only emits anchorClicked, so a tapped
  // link has to pass the checks in FollowLink.
  browser->setOpenLinks(false);
  browser->setOpenExternalLinks(false);
  browser->setFrameShape(QFrame::NoFrame);
  browser->setFont(SansFont(14));
  browser->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  browser->setStyleSheet(QStringLiteral("QTextBrowser { background: #ffffff; color: #1f2a30; }"));
  browser->document()->setDocumentMargin(8);
  // The connections keep the handle, not the record, and look the window up again on each signal.
  const HWND window = record.handle;
  QObject::connect(browser, &QTextBrowser::anchorClicked, browser,
                   [window](const QUrl& link) { FollowLink(window, link); });
  QObject::connect(browser, &QTextBrowser::sourceChanged, browser,
                   [window](const QUrl&) { ShowTitle(window); });
  data->browser = browser;
  record.data = std::move(data);
  return browser;
}

// Neither OK nor WM_CLOSE reaches the default handling: both only end the loop, and RunPageViewer
// destroys the window afterwards.
LRESULT ViewerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if ((message == WM_COMMAND && LOWORD(wParam) == IDOK) || message == WM_CLOSE) {
    CloseViewer(window);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// Static because the window request takes its address, which has to outlast the call.
const ControlClass& ViewerClass() {
  static const ControlClass viewerClass{kViewerClassName, CreateBrowser, ViewerProc};
  return viewerClass;
}

}  // namespace

QTextBrowser* ViewerBrowser(HWND window) {
  ViewerData* data = FindViewerData(window);
  return data != nullptr ? data->browser : nullptr;
}

bool RunPageViewer(const QString& file, HWND owner) {
  if (!HasDeviceScreen() || !QFileInfo(file).isFile()) return false;
  // Opened only to learn whether the page can be read, since setSource() returns no result that
  // would tell.
  QFile page(file);
  if (!page.open(QIODevice::ReadOnly)) return false;
  page.close();
  // An owner that no longer exists is dropped, and the page still opens without one.
  if (owner != nullptr && FindRecord(owner) == nullptr) owner = nullptr;

  WindowRequest request;
  request.className = kViewerClassName;
  request.style = WS_POPUP | WS_CAPTION;
  request.rect = QRect(0, kNavigationBarHeight, ScreenWidth(),
                       std::max(0, ScreenHeight() - kNavigationBarHeight));
  request.parent = owner;
  request.proc = ViewerClass().proc;
  request.controlClass = &ViewerClass();
  request.fillsScreen = true;
  WindowRecord* record = MakeWindow(request);
  if (record == nullptr) return false;
  const HWND viewer = record->handle;
  bool closed = false;
  auto* data = static_cast<ViewerData*>(record->data.get());
  // Set before FinishCreation, so that a close arriving while the window is being created is not
  // lost.
  data->closed = &closed;
  record->titleOk = true;
  data->browser->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
  record->text = ToU16(PageTitle(*data->browser));
  FinishCreation(viewer, nullptr);
  // Looked up again because the window may be gone after FinishCreation; the earlier pointer must
  // not be used past that call.
  record = FindRecord(viewer);
  if (record != nullptr) {
    record->style |= WS_VISIBLE;
    ApplyVisibility(*record);
    PutOnTop(viewer);
    record->widget->setFocus();
    UpdateScreenChrome();
  }

  // The loop ends in two ways: the user closes the page, or something else destroys the window and
  // its record disappears without the flag being set.
  const auto stillOpen = [&closed, viewer] { return !closed && FindRecord(viewer) != nullptr; };
  if (stillOpen()) {
    OpenModal open([viewer] { CloseViewer(viewer); });
    if (UserDouble* user = TheUserDouble()) {
      user->PresentModal(ModalWindow{ModalKind::Viewer, viewer, record->text, ToU16(file), 0, owner},
                         stillOpen, [viewer] { CloseViewer(viewer); });
    }
    RunModalLoop(stillOpen);
  }
  // CloseViewer only hid the window. It has to go before this function returns, because its data
  // points to the local flag closed.
  DestroyWindow(viewer);
  return true;
}

}  // namespace shell
