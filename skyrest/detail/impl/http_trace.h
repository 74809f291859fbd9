#pragma once
// libcurl's debug callback: forwards the transfer trace, credentials masked, to the host's log
// callback at level 0.

namespace skyrest {

int httptrace(void* curl, int type, char* data, unsigned long size, void* user);

}  // namespace skyrest
