// The scripted user's view of the device's browser.
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include "platform/services/help_viewer.h"
#include "platform/shell/message_queue.h"
#include "platform/shell/window_record.h"
#include "platform/testing.h"

namespace scripted {

// Gives the shown page as a local path with its fragment after '#', so a jump within one page
// changes the answer too. Without a browser the text is empty.
std::u16string ViewerPage(HWND viewer) {
  QTextBrowser* browser = shell::ViewerBrowser(viewer);
  if (browser == nullptr) return std::u16string();
  const QUrl source = browser->source();
  QString page = source.toLocalFile();
  if (source.hasFragment()) page += QChar('#') + source.fragment();
  return shell::ToU16(page);
}

// A window without a browser gives -1.
int ViewerScrollTop(HWND viewer) {
  QTextBrowser* browser = shell::ViewerBrowser(viewer);
  return browser != nullptr ? browser->verticalScrollBar()->value() : -1;
}

// Taps the first fragment, in document order, whose href equals the given one exactly as the page
// spells it, with no resolving against the page's address.
bool TapViewerLink(HWND viewer, const std::u16string& href) {
  QTextBrowser* browser = shell::ViewerBrowser(viewer);
  if (browser == nullptr) return false;
  const QString wanted = shell::ToQString(href);
  for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.charFormat().isAnchor() || fragment.charFormat().anchorHref() != wanted) {
        continue;
      }
      // Into view, then a tap on the middle of the link's text.
      QTextCursor cursor(browser->document());
      // A link at position 10 with 5 characters is tapped at position 12.
      cursor.setPosition(fragment.position() + fragment.length() / 2);
      // ensureCursorVisible scrolls to the widget's own cursor, so that is set first. The
      // rectangle is in viewport coordinates and must be taken after the scrolling.
      browser->setTextCursor(cursor);
      browser->ensureCursorVisible();
      const QRect caret = browser->cursorRect(cursor);
      const QPoint point(caret.center().x(), caret.center().y());
      QWidget* surface = browser->viewport();
      const QPointF global = surface->mapToGlobal(QPointF(point));
      QMouseEvent press(QEvent::MouseButtonPress, QPointF(point), global, Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(surface, &press);
      QMouseEvent release(QEvent::MouseButtonRelease, QPointF(point), global, Qt::LeftButton,
                          Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(surface, &release);
      shell::ProcessPendingWork();
      // Returns at once, since the tap may have replaced the document that the block and iterator
      // belong to.
      return true;
    }
  }
  return false;
}

}  // namespace scripted
