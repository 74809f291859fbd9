/*
 * Hands out three PEM texts built into the library, either together through GetPems or singly
 * through the global functions. GetPems calls those same functions, so both ways give the same
 * pointers and sizes.
 */
#include <skypush/pems.h>

#include <skypush/log.h>
#include <skypush/tls_material.h>

namespace tls = Velmorin::SkyPush::tls;

namespace Velmorin::SkyPush {

bool GetPems(Pem* pems) {
  SKYPUSH_TRACE_IN("");
  if (pems == nullptr) {
    SKYPUSH_TRACE_OUT("Invalid parameters");
    return false;
  }
  // The caller's array needs room for three entries. Only pointers and sizes are stored, so the
  // texts themselves are not copied.
  pems[0] = Pem{"VelmorinSlicer.crt", VELMORINSLICER_CRT__DATA(), VELMORINSLICER_CRT__SIZE()};
  pems[1] = Pem{"VelmorinSlicer.key", VELMORINSLICER_KEY__DATA(), VELMORINSLICER_KEY__SIZE()};
  pems[2] = Pem{"ca.crt", CA_CRT__DATA(), CA_CRT__SIZE()};
  SKYPUSH_TRACE_OUT("");
  return true;
}

}  // namespace Velmorin::SkyPush

const char* VELMORINSLICER_CRT__DATA() { return tls::clientCert.data; }
unsigned VELMORINSLICER_CRT__SIZE() { return tls::clientCert.size; }
const char* VELMORINSLICER_CRT__MD5() { return tls::clientCert.md5; }
const char* VELMORINSLICER_KEY__DATA() { return tls::clientKey.data; }
unsigned VELMORINSLICER_KEY__SIZE() { return tls::clientKey.size; }
const char* VELMORINSLICER_KEY__MD5() { return tls::clientKey.md5; }
const char* CA_CRT__DATA() { return tls::caCert.data; }
unsigned CA_CRT__SIZE() { return tls::caCert.size; }
const char* CA_CRT__MD5() { return tls::caCert.md5; }
