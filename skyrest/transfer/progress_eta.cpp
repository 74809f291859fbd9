#include <skyrest/transfer/progress_eta.h>

#include <limits>

namespace skyrest::http {

int64_t progressEta(double speed, int64_t dltotal, int64_t dlnow, int64_t ultotal, int64_t ulnow) {
  constexpr int64_t unknown = std::numeric_limits<int64_t>::max();
  int64_t total = 0, now = 0;
  if (dltotal != 0) {
    total = dltotal;
    now = dlnow;
  } else if (ultotal != 0) {
    total = ultotal;
    now = ulnow;
  } else {
    return 0;
  }
  if (!(speed > 0)) return unknown;
  // More bytes than announced (a server that sent past its length) leaves nothing to wait for.
  double const remaining = now >= total ? 0.0 : static_cast<double>(total) - static_cast<double>(now);
  double const seconds = remaining / speed;
  // A tiny speed would make the quotient too large for the result.
  if (!(seconds < static_cast<double>(unknown))) return unknown;
  return static_cast<int64_t>(seconds);
}

}  // namespace skyrest::http
