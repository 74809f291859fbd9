#pragma once
// A hold on a Ctrl for the code that uses it besides the host: the handle stays alive until the
// last copy of the hold is gone, whoever releases first.

#include <skyrest/http/ctrl.h>

#include <memory>

namespace skyrest::http {

inline std::shared_ptr<Ctrl> holdCtrl(Ctrl* ctrl) {
  ctrl->hold();
  // Should the control block not be made, the deleter runs at once and the hold is undone.
  return std::shared_ptr<Ctrl>(ctrl, [](Ctrl* held) { held->drop(); });
}

}  // namespace skyrest::http
