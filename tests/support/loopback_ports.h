#pragma once
// Ports on 127.0.0.1 for servers a test starts itself (brokers, stand-ins).

namespace standin {

// A port nothing listens on right now, or -1.
int freeLoopbackPort();

// Whether something accepts TCP connections on the port.
bool acceptsOnLoopback(int port);

}  // namespace standin
