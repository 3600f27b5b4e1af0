// Internal to the shell: the modal windows that are open.
#pragma once

#include <cstddef>
#include <functional>

namespace shell {

// Keeps a modal window on the list of open ones while it lives, so that
// closing the screen can cancel it.
class OpenModal {
 public:
  explicit OpenModal(std::function<void()> cancel);
  ~OpenModal();
  OpenModal(const OpenModal&) = delete;
  OpenModal& operator=(const OpenModal&) = delete;

 private:
  std::size_t index_;
};
// True while a modal window (dialog, message box, file dialog, popup menu)
// is open.
bool AnyModalOpen();
// Cancels every open modal window, innermost first.
void CancelOpenModals();

}  // namespace shell
