#pragma once
// One row of a route table: the envelope texts that select it and the handler that decodes it.

#include <skypush/protocol/decode/report_handler.h>

#include <span>
#include <string>

namespace Velmorin::SkyPush {

struct Route {
  char const* type;
  char const* action;
  char const* state;
  ReportHandler handler;
};

// The router's key of a route: type, action and state joined by "/".
std::string routeKey(char const* type, char const* action, char const* state);

// Tables of the routes every router holds, and of the FDM and LCD families.
std::span<Route const> commonRoutes();
std::span<Route const> fdmRoutes();
std::span<Route const> lcdRoutes();

}  // namespace Velmorin::SkyPush
