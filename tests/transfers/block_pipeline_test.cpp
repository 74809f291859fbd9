// The download's sink and the upload's source pass bodies through a ring of blocks shared by
// several threads. Bodies many times the ring's size, handed over in uneven pieces, must come
// out whole and in order with the MD5 of exactly their bytes; a failing disk or a short file
// must end the transfer rather than hang it; and a slow disk must hold the network back rather
// than let the blocks pile up in memory.
#include <skyrest/transfer/transfer_sink.h>
#include <skyrest/transfer/transfer_source.h>

#include "md5_text.h"
#include "varied_bytes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>

using skyrest::http::DigestingSink;
using skyrest::http::DigestingSource;
using transfertest::md5Upper;

namespace {

// Far more than the blocks in flight at once, and no whole number of blocks.
std::string body(std::size_t size = (27u << 20) + 4321) { return transfertest::variedBytes(size); }

// Piece sizes that cross block edges anywhere: from a byte to a few blocks.
std::size_t pieceSize(std::size_t i) {
  static constexpr std::size_t sizes[] = {1, 7, 4096, 65536, 1u << 20, (1u << 20) + 1, 300000, 3u << 20, 16384};
  return sizes[i % (sizeof sizes / sizeof sizes[0])];
}

// A file that takes this many bytes, then fails every write.
class FailingFile : public std::streambuf {
 public:
  explicit FailingFile(std::size_t room) : room_(room) {}

 protected:
  std::streamsize xsputn(char const*, std::streamsize count) override {
    if (static_cast<std::size_t>(count) > room_) return 0;
    room_ -= static_cast<std::size_t>(count);
    return count;
  }
  int_type overflow(int_type c) override { return xsputn(nullptr, 1) == 1 ? c : traits_type::eof(); }

 private:
  std::size_t room_;
};

// A file that takes nothing until opened, then everything.
class GatedFile : public std::streambuf {
 public:
  void open() {
    {
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    changed_.notify_all();
  }
  std::string const& bytes() const { return bytes_; }

 protected:
  std::streamsize xsputn(char const* data, std::streamsize count) override {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return open_; });
    bytes_.append(data, static_cast<std::size_t>(count));
    return count;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
  std::string bytes_;
};

}  // namespace

TEST(DownloadSink, ABodyComesOutWholeWithItsMD5) {
  std::string const bytes = body();
  for (bool digest : {true, false}) {
    SCOPED_TRACE(digest ? "with MD5" : "without MD5");
    std::ostringstream file;
    std::string md5;
    {
      DigestingSink sink(file, digest);
      std::ostream out(&sink);
      for (std::size_t at = 0, i = 0; at < bytes.size(); ++i) {
        std::size_t const n = std::min(pieceSize(i), bytes.size() - at);
        ASSERT_TRUE(out.write(bytes.data() + at, static_cast<std::streamsize>(n)));
        at += n;
      }
      EXPECT_EQ(sink.accepted(), bytes.size());
      md5 = sink.md5();
      ASSERT_TRUE(out.flush());
    }
    EXPECT_EQ(md5, digest ? md5Upper(bytes) : "");
    EXPECT_TRUE(file.str() == bytes);
  }
}

TEST(DownloadSink, AFailingWriteEndsTheBodyInsteadOfHangingIt) {
  std::string const bytes = body();
  FailingFile disk(5u << 20);
  std::ostream file(&disk);
  DigestingSink sink(file, true);
  std::ostream out(&sink);
  bool failed = false;
  for (std::size_t at = 0; at < bytes.size() && !failed; at += 65536)
    failed = !out.write(bytes.data() + at, static_cast<std::streamsize>(std::min<std::size_t>(65536, bytes.size() - at)));
  // The writes that fail come while blocks are still in flight, so the last may fail only at
  // the flush.
  EXPECT_TRUE(failed || !out.flush());
}

TEST(DownloadSink, NoByteBeyondTheLimitIsAccepted) {
  std::ostringstream file;
  DigestingSink sink(file, true, 3u << 20);
  std::ostream out(&sink);
  std::string const bytes = body(3u << 20);
  EXPECT_TRUE(out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())));
  EXPECT_FALSE(sink.overran());
  EXPECT_FALSE(out.write("x", 1));
  EXPECT_TRUE(sink.overran());
  EXPECT_EQ(sink.accepted(), bytes.size());
  EXPECT_EQ(sink.md5(), md5Upper(bytes));
}

// While the disk takes nothing, the receiving side stops after a few blocks.
TEST(DownloadSink, ASlowDiskHoldsTheReceiverBack) {
  std::string const bytes = body();
  GatedFile disk;
  std::ostream file(&disk);
  std::atomic<std::size_t> handed{0};
  std::string md5;
  {
    DigestingSink sink(file, true);
    std::thread receiver([&] {
      std::ostream out(&sink);
      for (std::size_t at = 0; at < bytes.size(); at += 65536) {
        std::size_t const n = std::min<std::size_t>(65536, bytes.size() - at);
        out.write(bytes.data() + at, static_cast<std::streamsize>(n));
        handed += n;
      }
      md5 = sink.md5();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::size_t const held = handed.load();
    EXPECT_GE(held, 1u << 20);
    EXPECT_LE(held, 16u << 20) << "the blocks piled up while the disk stood still";
    disk.open();
    receiver.join();
  }
  EXPECT_EQ(md5, md5Upper(bytes));
  EXPECT_TRUE(disk.bytes() == bytes);
}

TEST(UploadSource, AFileGoesOutWholeWithItsMD5) {
  std::string const bytes = body();
  std::istringstream file(bytes);
  DigestingSource source(file, bytes.size());
  std::string sent;
  std::string buffer(3u << 20, '\0');
  bool failed = false;
  for (std::size_t i = 0;; ++i) {
    std::size_t const n = source.read(buffer.data(), pieceSize(i), failed);
    if (n == 0) break;
    sent.append(buffer.data(), n);
  }
  EXPECT_FALSE(failed);
  EXPECT_TRUE(sent == bytes);
  EXPECT_EQ(source.md5(), md5Upper(bytes));
}

TEST(UploadSource, NeverMoreThanAnnouncedAndAShortFileFails) {
  std::string const bytes = body(5u << 20);
  for (std::size_t announced : {std::size_t{3u << 20} + 9, bytes.size() + 1}) {
    SCOPED_TRACE(announced);
    std::istringstream file(bytes);
    DigestingSource source(file, announced);
    std::string sent;
    std::string buffer(2u << 20, '\0');
    bool failed = false;
    while (std::size_t const n = source.read(buffer.data(), buffer.size(), failed)) sent.append(buffer.data(), n);
    bool const shortFile = announced > bytes.size();
    EXPECT_EQ(failed, shortFile);
    EXPECT_TRUE(sent == bytes.substr(0, announced));
  }
}

// The reply may come before the body was taken whole (a refusal): the digest then ends at once
// instead of waiting for room to read ahead, and so does the object.
TEST(UploadSource, AnEarlyReplyEndsTheReadingAhead) {
  std::string const bytes = body();
  std::istringstream file(bytes);
  DigestingSource source(file, bytes.size());
  std::string buffer(65536, '\0');
  bool failed = false;
  ASSERT_EQ(source.read(buffer.data(), buffer.size(), failed), buffer.size());
  EXPECT_EQ(source.md5().size(), 32u);
}

TEST(UploadSource, AnObjectDroppedUnreadEndsItsThreads) {
  std::string const bytes = body();
  std::istringstream file(bytes);
  DigestingSource source(file, bytes.size());
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
}
