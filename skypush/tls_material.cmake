# The slicer's client certificate, client key and CA certificate are build inputs kept out of the
# source tree. Name the three PEM files to provision a build; without them a throwaway CA, client
# certificate and key are made in the build directory, good for tests only.
set(SKYPUSH_CLIENT_CERT_PEM "" CACHE FILEPATH "PEM file of the slicer's client certificate")
set(SKYPUSH_CLIENT_KEY_PEM "" CACHE FILEPATH "PEM file of the slicer's client key (unencrypted PKCS #8)")
set(SKYPUSH_CA_CERT_PEM "" CACHE FILEPATH "PEM file of the CA certificate the broker chains to")

set(tls_dir "${CMAKE_CURRENT_BINARY_DIR}/tls")
set(SKYPUSH_TEST_CA_KEY "" CACHE INTERNAL "CA key of the throwaway material, for tests")

if(SKYPUSH_CLIENT_CERT_PEM OR SKYPUSH_CLIENT_KEY_PEM OR SKYPUSH_CA_CERT_PEM)
  foreach(input SKYPUSH_CLIENT_CERT_PEM SKYPUSH_CLIENT_KEY_PEM SKYPUSH_CA_CERT_PEM)
    if(NOT EXISTS "${${input}}")
      message(FATAL_ERROR "libskypush: ${input} must name a readable PEM file (got '${${input}}'); "
                          "provision all three or none")
    endif()
  endforeach()
  set(client_cert "${SKYPUSH_CLIENT_CERT_PEM}")
  set(client_key "${SKYPUSH_CLIENT_KEY_PEM}")
  set(ca_cert "${SKYPUSH_CA_CERT_PEM}")
  set(SKYPUSH_TEST_CA_KEY "" CACHE INTERNAL "")
  message(STATUS "libskypush: TLS material provisioned from ${client_cert}, ${client_key}, ${ca_cert}")
else()
  find_program(OPENSSL_COMMAND openssl REQUIRED)
  set(client_cert "${tls_dir}/client.crt")
  set(client_key "${tls_dir}/client.key")
  set(ca_cert "${tls_dir}/ca.crt")
  if(NOT EXISTS "${client_cert}" OR NOT EXISTS "${client_key}" OR NOT EXISTS "${ca_cert}")
    file(MAKE_DIRECTORY "${tls_dir}")
    file(WRITE "${tls_dir}/client.ext" "basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature,keyEncipherment\nextendedKeyUsage=clientAuth\n")
    function(skypush_openssl)
      execute_process(COMMAND "${OPENSSL_COMMAND}" ${ARGN}
        WORKING_DIRECTORY "${tls_dir}" RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE error)
      if(NOT status EQUAL 0)
        message(FATAL_ERROR "libskypush: making the throwaway TLS material failed: ${error}")
      endif()
    endfunction()
    skypush_openssl(req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.crt -days 3650
      -subj "/CN=Throwaway skypush test CA"
      -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign")
    skypush_openssl(genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out client.key)
    skypush_openssl(req -new -key client.key -subj "/CN=VelmorinSlicer" -out client.csr)
    skypush_openssl(x509 -req -in client.csr -CA ca.crt -CAkey ca.key -CAcreateserial -days 3650
      -extfile client.ext -out client.crt)
  endif()
  set(SKYPUSH_TEST_CA_KEY "${tls_dir}/ca.key" CACHE INTERNAL "CA key of the throwaway material, for tests")
  message(WARNING "libskypush: this build is NOT provisioned: GetPems hands out a throwaway CA, client "
                  "certificate and key made in ${tls_dir}. Set SKYPUSH_CLIENT_CERT_PEM, "
                  "SKYPUSH_CLIENT_KEY_PEM and SKYPUSH_CA_CERT_PEM to provision it.")
  set_property(GLOBAL APPEND PROPERTY KIT_TEST_SECRETS
    "libskypush holds throwaway TLS material: provision the slicer's client certificate, client key and broker CA with SKYPUSH_CLIENT_CERT_PEM, SKYPUSH_CLIENT_KEY_PEM and SKYPUSH_CA_CERT_PEM")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${client_cert}" "${client_key}" "${ca_cert}")

# Each text becomes a raw string literal, with its size and MD5 taken from the very text that
# is compiled in. A compiler reads CR LF in a literal as LF, so line ends are made LF first: a
# file saved with CR LF gives the same text, size and MD5 as its LF twin.
set(tls_definitions "")
foreach(item "client_cert;clientCert" "client_key;clientKey" "ca_cert;caCert")
  list(GET item 0 file_var)
  list(GET item 1 name)
  file(READ "${${file_var}}" text)
  string(REPLACE "\r\n" "\n" text "${text}")
  if(text MATCHES "\r")
    message(FATAL_ERROR "libskypush: ${${file_var}} holds a CR that does not end a line")
  endif()
  string(LENGTH "${text}" size)
  string(MD5 md5 "${text}")
  if(text MATCHES "\\)pem\"")
    message(FATAL_ERROR "libskypush: ${${file_var}} is not a PEM text")
  endif()
  string(APPEND tls_definitions
    "const TlsText ${name}{R\"pem(${text})pem\", ${size}u, \"${md5}\"};\n")
endforeach()
set(SKYPUSH_TLS_SOURCE "${CMAKE_CURRENT_BINARY_DIR}/generated/tls_material.cpp")
file(CONFIGURE OUTPUT "${SKYPUSH_TLS_SOURCE}" @ONLY CONTENT [=[
// Generated at configure time from the provisioned PEM files; never commit this file.
#include <skypush/tls_material.h>

namespace Velmorin::SkyPush::tls {

@tls_definitions@
}  // namespace Velmorin::SkyPush::tls
]=])
