#pragma once
// What a route runs for one message.

#include <boost/json/value.hpp>

#include <functional>

namespace Velmorin::SkyPush {

struct SkyPushEvent;
class SkyPushHandler;

// Given the JSON the router chose for the message (its "data", or the whole message), the
// decoded envelope and the host's handler; true when the report reached the host.
using ReportHandler =
    std::function<bool(boost::json::value const&, SkyPushEvent const&, SkyPushHandler*)>;

}  // namespace Velmorin::SkyPush
