# cmake -DINPUT=<pem file> -DOUTPUT=<source> -P embed_ca_bundle.cmake
# Writes the C++ source of the built-in CA list: the bytes, their count and their MD5.
file(READ "${INPUT}" hex HEX)
file(MD5 "${INPUT}" md5)
file(SIZE "${INPUT}" size)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){32})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${INPUT}; do not edit.
#include <skyrest/http/trust_store.h>

namespace {
// Followed by a zero byte, so the text may also be read as a C string.
char const data[] = {
${bytes}0x00};
}  // namespace

extern \"C\" {
char const* CACERT_PEM__DATA() { return data; }
int32_t CACERT_PEM__SIZE() { return ${size}; }
char const* CACERT_PEM__MD5() { return \"${md5}\"; }
}
")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
