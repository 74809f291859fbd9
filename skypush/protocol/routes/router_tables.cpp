// The router's table-registering members: every route of a table through the router's own
// registration, stopping at the first refusal.

#include <skypush/protocol/router.h>
#include <skypush/protocol/routes/register_routes.h>

namespace Velmorin::SkyPush {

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
