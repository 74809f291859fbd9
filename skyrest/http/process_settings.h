#pragma once
// The transport settings that hold for the whole process: the proxy and the transfer trace.
// Any thread may change them while exchanges run; each exchange reads them once.

#include <skyrest/http/http_client.h>

#include <string>

namespace skyrest::http {

std::string currentProxy();
HttpClient::DebugCallback currentDebugCallback();

}  // namespace skyrest::http
