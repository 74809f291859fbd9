# cmake -DLIST=<checksum list> -DOUTPUT=<source> -P embed_ca_bundle.cmake
# Writes the C++ source of the built-in CA list: the text, its byte count and its MD5. The text
# is made of the certificates LIST names (lines "<md5>  <path>", as the ca-certificates package
# records its files), each under its name; a file whose checksum is not the package's was
# changed on the build machine and stops the build.
file(STRINGS "${LIST}" entries ENCODING UTF-8)
if(NOT entries)
  message(FATAL_ERROR "${LIST} names no certificate")
endif()
set(pem "##\n## The public Mozilla CA list, one certificate per authority, as Debian's ca-certificates\n## package ships it.\n##\n")
foreach(entry IN LISTS entries)
  if(NOT entry MATCHES "^([0-9a-f]+)  (.+)$")
    message(FATAL_ERROR "${LIST}: not a checksum line: ${entry}")
  endif()
  set(sum "${CMAKE_MATCH_1}")
  set(path "${CMAKE_MATCH_2}")
  file(MD5 "${path}" actual)
  if(NOT actual STREQUAL sum)
    message(FATAL_ERROR "${path} is not the file the ca-certificates package shipped")
  endif()
  file(READ "${path}" certificate)
  get_filename_component(name "${path}" NAME_WLE)
  string(REPLACE "_" " " name "${name}")
  string(APPEND pem "\n${name}\n${certificate}")
endforeach()
file(WRITE "${OUTPUT}.pem" "${pem}")

file(READ "${OUTPUT}.pem" hex HEX)
file(MD5 "${OUTPUT}.pem" md5)
file(SIZE "${OUTPUT}.pem" size)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){32})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${LIST}; do not edit.
#include <skyrest/http/trust_store.h>

namespace {
// Followed by a zero byte, so the text may also be read as a C string. Bytes, as a name may be
// UTF-8.
unsigned char const data[] = {
${bytes}0x00};
}  // namespace

extern \"C\" {
char const* CACERT_PEM__DATA() { return reinterpret_cast<char const*>(data); }
int32_t CACERT_PEM__SIZE() { return ${size}; }
char const* CACERT_PEM__MD5() { return \"${md5}\"; }
}
")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
