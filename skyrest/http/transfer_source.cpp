/*
 * Reads a stream ahead on a helper thread, hashing each block before queuing it in ready_, while
 * read() copies the queued bytes out. The mutex guards the queue, the counters and the flags, but
 * the helper uses in_ and digest_ outside it. Its last act is to set done_, which both read() and
 * md5() rely on to know that no more blocks will come.
 */
#include <skyrest/http/transfer_source.h>

#include <common/hex.h>

#include <algorithm>
#include <cstring>

namespace skyrest::http {
namespace {
constexpr std::size_t kBlockBytes = 1u << 20;
constexpr std::size_t kBlocks = 4;  // read ahead at most this much
}  // namespace

DigestingSource::DigestingSource(std::istream& in, std::uint64_t size) : in_(in), remaining_(size) {
  helper_ = std::thread([this] { work(); });
}

DigestingSource::~DigestingSource() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock so that the helper cannot miss it between testing its condition and going
    // to sleep.
    closing_ = true;
  }
  changed_.notify_all();
  helper_.join();
}

void DigestingSource::work() {
  for (;;) {
    std::size_t wanted;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return closing_ || ready_.size() < kBlocks; });
      if (closing_ || remaining_ == 0) {
        done_ = true;
        changed_.notify_all();
        return;
      }
      wanted = static_cast<std::size_t>(std::min<std::uint64_t>(kBlockBytes, remaining_));
    }
    Block block(wanted);
    std::size_t got = 0;
    try {
      in_.read(block.data(), static_cast<std::streamsize>(wanted));
      // A short read is kept. If 100 bytes were announced and 60 exist, the first block holds 60
      // and the next read gets 0, which marks the failure.
      got = static_cast<std::size_t>(in_.gcount());
    } catch (...) {
      got = 0;
    }
    // Only this thread digests; md5() reads the digest after done_, under the lock.
    if (got != 0) digest_.write(block.data(), got);
    std::lock_guard lock(mutex_);
    if (got == 0) {
      failed_ = true;
      done_ = true;
      changed_.notify_all();
      return;
    }
    block.resize(got);
    remaining_ -= got;
    ready_.push_back(std::move(block));
    changed_.notify_all();
  }
}

std::size_t DigestingSource::read(char* out, std::size_t count, bool& failed) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return !ready_.empty() || done_; });
  // Queued blocks are handed out first; failed is set only once they are used up.
  if (ready_.empty()) {
    failed = failed_;
    return 0;
  }
  Block const& front = ready_.front();
  // One call never crosses a block, so fewer than count bytes does not mean the end.
  std::size_t const n = std::min(count, front.size() - offset_);
  std::memcpy(out, front.data() + offset_, n);
  offset_ += n;
  if (offset_ == front.size()) {
    ready_.pop_front();
    offset_ = 0;
    changed_.notify_all();
  }
  return n;
}

std::string DigestingSource::md5() {
  std::unique_lock lock(mutex_);
  // A reply can come before the body was taken whole; the helper must not wait for room then.
  closing_ = true;
  changed_.notify_all();
  changed_.wait(lock, [&] { return done_; });
  char sum[16];
  digest_.sum(sum);
  std::string text(32, '\0');
  bin2hex(text.data(), sum, sizeof sum, "0123456789ABCDEF");
  return text;
}

}  // namespace skyrest::http
