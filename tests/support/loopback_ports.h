#pragma once
// Ports on 127.0.0.1 for servers a test starts itself (brokers, stand-ins).

namespace standin {

// A port nothing listens on right now, or -1.
int freeLoopbackPort();

// Whether something accepts TCP connections on the port.
bool acceptsOnLoopback(int port);

// A TCP socket listening on an ephemeral port of 127.0.0.1 (port receives it), or -1. The
// kernel completes connections to it whether or not anyone accepts them.
int listenOnLoopback(int& port);

}  // namespace standin
