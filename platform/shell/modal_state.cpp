/*
 * Keeps a stack of cancel callbacks, one slot per OpenModal, which shows whether a modal is open
 * and lets all be cancelled from the top down.
 */
#include "platform/shell/modal_state.h"

#include <vector>

#include "platform/shell/user_double.h"

namespace shell {
namespace {

UserDouble* userDouble = nullptr;
std::vector<std::function<void()>> openModals;  // innermost last; empty slots are closed

}  // namespace

UserDouble* TheUserDouble() { return userDouble; }
void SetUserDouble(UserDouble* user) { userDouble = user; }

OpenModal::OpenModal(std::function<void()> cancel) : index_(openModals.size()) {
  openModals.push_back(std::move(cancel));
}

OpenModal::~OpenModal() {
  // Slots are emptied, not erased, so the indexes of later modals stay valid. With slots 0 and 1
  // open, ending 0 first keeps both; ending 1 then removes both.
  if (index_ < openModals.size()) openModals[index_] = nullptr;
  while (!openModals.empty() && !openModals.back()) openModals.pop_back();
}

bool AnyModalOpen() {
  for (const std::function<void()>& cancel : openModals) {
    if (cancel) return true;
  }
  return false;
}

void CancelOpenModals() {
  for (std::size_t i = openModals.size(); i-- > 0;) {
    if (i < openModals.size() && openModals[i]) {
      // Called through a copy, since cancelling may end the OpenModal and empty this slot while
      // the callback still runs.
      std::function<void()> cancel = openModals[i];
      cancel();
    }
  }
}

}  // namespace shell
