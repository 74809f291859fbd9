#pragma once
// The one loop that turns a route table into registrations.

#include <skypush/protocol/routes/route.h>

#include <functional>
#include <span>
#include <string>

namespace Velmorin::SkyPush {

// Stores one route under its key; false refuses it.
using RouteRegistrar = std::function<bool(std::string const& key, ReportHandler const& handler)>;

// Registers every row in table order and stops at the first refusal, returning false.
bool registerTable(std::span<Route const> table, RouteRegistrar const& registrar);

}  // namespace Velmorin::SkyPush
