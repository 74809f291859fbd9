#include <skypush/protocol/router.h>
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
  return true;
}

namespace {

bool registerInto(HandlerRouter& router, std::span<Route const> table) {
  return registerTable(table, [&router](std::string const& key, ReportHandler const& handler) {
    return router.register_handler(key, handler);
  });
}

}  // namespace

bool HandlerRouter::register_common_handler() { return registerInto(*this, commonRoutes()); }
bool HandlerRouter::register_fdm_handler() { return registerInto(*this, fdmRoutes()); }
bool HandlerRouter::register_lcd_handler() { return registerInto(*this, lcdRoutes()); }

}  // namespace Velmorin::SkyPush
