// The built-in files, registered by name when the library is loaded.
#include <skyrest/http/trust_store.h>

#include <cstring>

namespace {

struct BuiltInFile {
  char const* name;
  char const* data;
  char const* md5;
  int32_t size;
};

// Zero-initialised before any constructor runs, so a lookup from an earlier static initialiser
// finds a null name and gets {nullptr, 0}.
BuiltInFile registered{};

struct Registration {
  Registration() { registered = {"cacert.pem", CACERT_PEM__DATA(), CACERT_PEM__MD5(), CACERT_PEM__SIZE()}; }
};

Registration const registration;

}  // namespace

std::pair<void const*, int32_t> LoadData(char const* name) {
  // strcmp needs both pointers non-null, so they are tested first; letter case counts in the
  // match.
  if (name == nullptr || registered.name == nullptr || std::strcmp(name, registered.name) != 0)
    return {nullptr, 0};
  return {registered.data, registered.size};
}
