#pragma once
// IPv4 datagram sockets: creation, binding, time-outs and multicast membership.
// Addresses and ports are in network byte order, as they stand in a socket address.

#include <devscout/export.h>

// An AF_INET socket of the given type, close-on-exec where the system allows it; -1 on failure.
DEVSCOUT_API int createSocket(int type);
// Shuts the socket down first unless direction is -1 (0 receiving, 1 sending, 2 both), then
// closes it. The result is the close's for direction -1, else the shutdown's.
DEVSCOUT_API int closeSocket(int socket, int direction);
// A UDP socket bound to address:port with SO_REUSEADDR; unbound for (0, 0). -1 on failure.
DEVSCOUT_API int setupDatagramSocket(unsigned address, unsigned short port);
// Sets a socket-level time option (SO_SNDTIMEO, SO_RCVTIMEO) in milliseconds; 0 or less sets
// nothing and succeeds.
DEVSCOUT_API bool setsockopt(int socket, int option, int milliseconds);
// Send time-out, then (only when that worked) receive time-out.
DEVSCOUT_API bool setSocketTimeout(int socket, int send_timeout, int receive_timeout);
// Joins the group on the interface holding `interface_address` and sends multicast from that
// interface (INADDR_ANY lets the system choose). Both steps are tried; -1 when either fails.
DEVSCOUT_API int joinMulticastGroup(int socket, unsigned group, unsigned interface_address);
