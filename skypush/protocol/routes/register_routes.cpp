/*
 * Turns each table row into a joined key and passes it with the row's handler to the caller's
 * registrar; rows accepted before a refusal stay registered.
 */
#include <skypush/protocol/routes/register_routes.h>

#include <fmt/format.h>

namespace Velmorin::SkyPush {

std::string routeKey(char const* type, char const* action, char const* state) {
  return fmt::format("{}/{}/{}", type, action, state);
}

bool registerTable(std::span<Route const> table, RouteRegistrar const& registrar) {
  for (Route const& route : table) {
    if (!registrar(routeKey(route.type, route.action, route.state), route.handler)) return false;
  }
  // An empty table also ends here.
  return true;
}

}  // namespace Velmorin::SkyPush
