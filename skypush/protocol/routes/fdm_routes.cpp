// Routes of FDM (filament) printers. "tempature/set/done" and "zoff/move/done" can never be
// reached (the vocabulary does not resolve them) and stay for the firmware's documented set.

#include <skypush/protocol/decode/decode_from_name.h>
#include <skypush/protocol/decode/decode_report.h>
#include <skypush/protocol/routes/route.h>

#include <vector>

namespace Velmorin::SkyPush {

std::span<Route const> fdmRoutes() {
  using namespace Report;
  // Every multi-colour box route holds a functor of its own.
  auto boxes = [] { return decode_from_name<std::vector<MultiBoxInfoResponse>>{"multi_color_box"}; };
  static std::vector<Route> const routes{
      {"axis", "move", "done", decodeReport<void>},
      {"axis", "move", "failed", decodeReport<void>},
      {"tempature", "set", "done", decodeReport<void>},
      {"multiColorBox", "feedFilament", "failed", decodeReport<void>},
      {"zoff", "move", "done", decode_from_name<double>{"current_value"}},
      {"filament", "set", "done", decode_from_name<char*>{"filament_status"}},
      {"filament", "replace", "update", decodeReport<FilamentType>},
      {"multiColorBox", "getInfo", "success", boxes()},
      {"multiColorBox", "setDry", "success", boxes()},
      {"multiColorBox", "autoUpdateDryStatus", "success", boxes()},
      {"multiColorBox", "feedFilament", "done", boxes()},
      {"multiColorBox", "finishFeedFilament", "done", boxes()},
      {"multiColorBox", "setAutoFeed", "done", boxes()},
      {"multiColorBox", "refresh", "success", boxes()},
      {"multiColorBox", "setInfo", "success", boxes()},
      {"multiColorBox", "setInfo", "failed", boxes()},
      {"multiColorBox", "autoUpdateInfo", "done", boxes()},
      {"extfilbox", "reportInfo", "success", decodeReport<ExtFilBox>},
  };
  return routes;
}

}  // namespace Velmorin::SkyPush
