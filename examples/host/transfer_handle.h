#pragma once
// The transfer handle (Ctrl) and the progress record come with the file transfers of
// libskyrest. A build of the library without them only declares both; the host then cannot
// release a handle it can never get, and counts progress reports it cannot read.

template <typename Handle>
void releaseTransfer(Handle* handle) {
  if constexpr (requires { handle->release(); }) {
    if (handle != nullptr) handle->release();
  }
}
