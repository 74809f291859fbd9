/*
 * Collects spent handles under a mutex until closing deletes them; a handle it turns down stays
 * with the caller.
 */
#include <skyrest/http/ctrl.h>
#include <skyrest/transfer/ctrl_shelf.h>

#include <utility>

namespace skyrest::http {

CtrlShelf::~CtrlShelf() { close(); }

bool CtrlShelf::keep(Ctrl* shell) {
  std::lock_guard lock(mutex_);
  if (!open_) return false;
  try {
    shells_.push_back(shell);
  } catch (...) {
    return false;
  }
  return true;
}

void CtrlShelf::close() {
  std::vector<Ctrl*> shells;
  {
    std::lock_guard lock(mutex_);
    open_ = false;
    // The swap empties the member, so a second close deletes nothing twice.
    shells.swap(shells_);
  }
  for (Ctrl* shell : shells) delete shell;
}

}  // namespace skyrest::http
