// A process that has not loaded libcrypto: routers still work, and the OpenSSL-based calls fail
// cleanly instead of crashing. This executable links neither libskypush nor OpenSSL; it loads
// the library itself, lazily bound, as a host would that skipped libcrypto.
#include <skypush/skypush.h>

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <string>

using namespace Velmorin::SkyPush;

namespace {

// Looks a symbol up by its mangled name and casts the address to the function type the caller
// gives. Nothing checks that type against the symbol, so a changed signature must be updated in
// both the template argument and the name. A name that is not exported comes back as null.
template <typename Function>
Function find(void* library, const char* name) {
  return reinterpret_cast<Function>(dlsym(library, name));
}

TEST(WithoutLibcrypto, CryptoCallsFailAndRoutersWork) {
  // With libcrypto already in the process the condition under test cannot be set up, so the test
  // skips instead of failing.
  if (dlsym(RTLD_DEFAULT, "EVP_MD_CTX_new") != nullptr) GTEST_SKIP() << "libcrypto is loaded in this process";
  // Lazy binding lets the library load while its OpenSSL functions are unresolved; binding
  // everything at load time would make dlopen itself fail.
  void* library = dlopen(SKYPUSH_PATH, RTLD_LAZY | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  ASSERT_EQ(dlsym(RTLD_DEFAULT, "EVP_MD_CTX_new"), nullptr);

  auto const openKey = find<EVP_PKEY* (*)(const char*, std::size_t)>(library, "_Z16openPublicKeyMemPKcm");
  auto const base64 = find<std::string (*)(std::string const&)>(
      library, "_Z12base64EncodeRKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE");
  auto const md5Hex = find<std::string (*)(std::string const&)>(
      library, "_ZN8Velmorin7SkyPush9getMd5HexERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE");
  auto const calculate =
      find<bool (*)(CalculateConfig&)>(library, "_ZN8Velmorin7SkyPush17CalculatePasswordERNS0_15CalculateConfigE");
  auto const create = find<HandlerRouter* (*)(PrinterType, SkyPushHandler*)>(
      library, "_ZN8Velmorin7SkyPush14CreateInstanceENS0_11PrinterTypeEPNS0_14SkyPushHandlerE");
  auto const destroy =
      find<void (*)(HandlerRouter*)>(library, "_ZN8Velmorin7SkyPush15DestroyInstanceEPNS0_13HandlerRouterE");
  auto const push = find<bool (*)(HandlerRouter*, const char*, const char*, std::uint32_t)>(
      library, "_ZN8Velmorin7SkyPush11PushMessageEPNS0_13HandlerRouterEPKcS4_j");
  // Stops before any call goes through a null pointer.
  ASSERT_TRUE(openKey && base64 && md5Hex && calculate && create && destroy && push);

  std::string const text = "-----BEGIN CERTIFICATE-----\n";
  EXPECT_EQ(openKey(text.data(), text.size()), nullptr);
  EXPECT_EQ(base64("abc"), "");
  EXPECT_EQ(md5Hex("abc"), "");
  // The key only has to be non-null. It points to an int, so a calculation that really used it
  // would read past that int.
  int key = 0;
  CalculateConfig config{nullptr, nullptr, nullptr, "f", "s", "p", reinterpret_cast<EVP_PKEY*>(&key)};
  EXPECT_FALSE(calculate(config));
  EXPECT_EQ(config.password, nullptr);

  int handler = 0;
  HandlerRouter* router = create(FDM, reinterpret_cast<SkyPushHandler*>(&handler));
  ASSERT_NE(router, nullptr);
  std::string const payload = "{}";
  EXPECT_FALSE(push(router, "velmorin/velmorinCloud/v1/printer/public/M/D/x", payload.data(), 2));
  // The router goes first, because the code that destroys it is unmapped by dlclose.
  destroy(router);
  dlclose(library);
}

}  // namespace
