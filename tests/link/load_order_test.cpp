// Loads the four libraries the way a host does: libcurl and OpenSSL first, then libdevscout,
// libskyrest, libskypush and libdevlink.
#include <curl/curl.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {
int global_init_calls = 0;
long global_init_flags = 0;
}  // namespace

// The executable's own definition comes first in the process's lookup scope, so libskyrest's
// load-time call lands here; it then goes on to the real libcurl.
extern "C" __attribute__((visibility("default"))) CURLcode curl_global_init(long flags) {
  ++global_init_calls;
  global_init_flags = flags;
  using init_fn = CURLcode (*)(long);
  auto real = reinterpret_cast<init_fn>(dlsym(RTLD_NEXT, "curl_global_init"));
  return real ? real(flags) : CURLE_FAILED_INIT;
}

namespace {

void* load(const char* path) {
  void* handle = dlopen(path, RTLD_NOW | RTLD_GLOBAL);
  EXPECT_NE(handle, nullptr) << path << ": " << dlerror();
  return handle;
}

}  // namespace

TEST(LoadOrder, HostOrderLoadsEveryLibraryAndRunsTheirSetUp) {
  ASSERT_NE(load("libcurl.so.4"), nullptr);
  ASSERT_NE(load("libssl.so.3"), nullptr);
  ASSERT_NE(load("libcrypto.so.3"), nullptr);
  ASSERT_NE(load(DEVSCOUT_PATH), nullptr);

  EXPECT_EQ(global_init_calls, 0);

  ASSERT_NE(load(SKYREST_PATH), nullptr);
  // libskyrest's load-time set-up initialised libcurl once, with everything on.
  EXPECT_EQ(global_init_calls, 1);
  EXPECT_EQ(global_init_flags, CURL_GLOBAL_ALL);
  EXPECT_NE(dlsym(RTLD_DEFAULT, "md5Sum"), nullptr);

  ASSERT_NE(load(SKYPUSH_PATH), nullptr);
  ASSERT_NE(load(DEVLINK_PATH), nullptr);
}
