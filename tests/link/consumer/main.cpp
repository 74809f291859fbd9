// Links the installed kit through its CMake package and calls into libskyrest.
#include <common/md5.h>

#include <cstdio>
#include <cstring>

int main() {
  char digest[16];
  md5Sum("abc", 3, digest);
  static const unsigned char expected[16] = {0x90, 0x01, 0x50, 0x98, 0x3c, 0xd2, 0x4f, 0xb0,
                                             0xd6, 0x96, 0x3f, 0x7d, 0x28, 0xe1, 0x7f, 0x72};
  if (std::memcmp(digest, expected, 16) != 0) {
    std::puts("md5Sum gave a wrong digest");
    return 1;
  }
  std::puts("consumer: linked the installed kit");
  return 0;
}
