// One-shot digests on several threads at once: each thread digests with a context of its own
// that it reuses, so texts of every length, in turn and beside the other threads', each get
// their own digest.

#include <common/hex.h>
#include <common/md5.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string md5_hex(std::string const& data) {
  char digest[16];
  md5Sum(data.data(), data.size(), digest);
  char text[33] = {};
  bin2hex(text, digest, 16, "0123456789ABCDEF");
  return text;
}

}  // namespace

TEST(Md5Threads, DigestsOnManyThreadsAtOnceAreEachTheirOwn) {
  // RFC 1321, appendix A.5, of lengths 0 to 80: a short text after a long one on one thread
  // shows any state left over from the digest before.
  struct Vector {
    std::string input, digest;
  } const vectors[] = {
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57EDF4A22BE3C955AC49DA2E2107B67A"},
      {"", "D41D8CD98F00B204E9800998ECF8427E"},
      {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
      {"a", "0CC175B9C0F1B6A831C399E269772661"},
      {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
  };
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 2000; ++i) {
        auto const& v = vectors[(i + t) % std::size(vectors)];
        if (md5_hex(v.input) != v.digest) ++wrong;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}
