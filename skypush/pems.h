#pragma once
// The slicer's TLS material: client certificate, client key and the broker's CA certificate, as
// provisioned when the library was built. The texts live as long as the library; never free them.

#include <skypush/export.h>

#include <cstdint>

namespace Velmorin::SkyPush {

struct Pem {
  const char* name;     // a file name for the text
  const char* data;     // NUL-terminated PEM text
  std::uint64_t size;   // characters of data, without the NUL
};

// Fills pems[0..2] with the client certificate, the client key and the CA certificate.
SKYPUSH_API bool GetPems(Pem* pems);

}  // namespace Velmorin::SkyPush

SKYPUSH_API const char* VELMORINSLICER_CRT__DATA();
SKYPUSH_API unsigned VELMORINSLICER_CRT__SIZE();
SKYPUSH_API const char* VELMORINSLICER_CRT__MD5();
SKYPUSH_API const char* VELMORINSLICER_KEY__DATA();
SKYPUSH_API unsigned VELMORINSLICER_KEY__SIZE();
SKYPUSH_API const char* VELMORINSLICER_KEY__MD5();
SKYPUSH_API const char* CA_CRT__DATA();
SKYPUSH_API unsigned CA_CRT__SIZE();
SKYPUSH_API const char* CA_CRT__MD5();
