/*
 * Gathers a body into 1 MiB blocks on the writing thread while one helper thread hashes and writes
 * them in order. Full blocks travel through full_ to work(), and the emptied buffers come back
 * through free_ for reuse. The mutex guards both queues, busy_ and the flags; current_ and
 * accepted_ belong to the writing thread, so md5() and sync(), which hand off a partial block,
 * must be called there too.
 */
#include <skyrest/http/transfer_sink.h>

#include <common/hex.h>

#include <cstring>

namespace skyrest::http {
namespace {
constexpr std::size_t kBlockBytes = 1u << 20;
// Blocks in flight at most: the receiving thread waits rather than buffering without bound.
constexpr std::size_t kBlocks = 4;
}  // namespace

DigestingSink::DigestingSink(std::ostream& file, bool digest, std::uint64_t limit)
    : file_(file), digesting_(digest), limit_(limit) {
  current_.reserve(kBlockBytes);
  helper_ = std::thread([this] { work(); });
}

DigestingSink::~DigestingSink() {
  {
    std::unique_lock lock(mutex_);
    handOff();
    closing_ = true;
  }
  changed_.notify_all();
  helper_.join();
}

std::streamsize DigestingSink::xsputn(char const* data, std::streamsize count) {
  return put(data, static_cast<std::size_t>(count)) ? count : 0;
}

DigestingSink::int_type DigestingSink::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  char const byte = traits_type::to_char_type(c);
  return put(&byte, 1) ? c : traits_type::eof();
}

bool DigestingSink::put(char const* data, std::size_t count) {
  // Subtracting keeps the test from wrapping, as accepted_ never exceeds limit_. With a limit of
  // 10 and 8 accepted, a write of 3 is refused whole.
  if (count > limit_ - accepted_) {
    overran_ = true;
    return false;
  }
  accepted_ += count;
  while (count > 0) {
    std::size_t const room = kBlockBytes - current_.size();
    std::size_t const n = count < room ? count : room;
    current_.insert(current_.end(), data, data + n);
    data += n;
    count -= n;
    if (current_.size() == kBlockBytes) {
      std::unique_lock lock(mutex_);
      // Three blocks queued and one being written make four, so the writer waits here; a failure
      // also wakes it.
      changed_.wait(lock, [&] { return failed_ || full_.size() + busy_ < kBlocks; });
      if (failed_) return false;
      handOff();
    }
  }
  std::lock_guard lock(mutex_);
  return !failed_;
}

void DigestingSink::handOff() {
  if (current_.empty()) return;
  full_.push_back(std::move(current_));
  if (!free_.empty()) {
    current_ = std::move(free_.back());
    free_.pop_back();
  } else {
    current_ = Block();
    current_.reserve(kBlockBytes);
  }
  changed_.notify_all();
}

bool DigestingSink::drain() {
  std::unique_lock lock(mutex_);
  handOff();
  // An empty queue is not enough: the helper may still be writing the block it took last.
  changed_.wait(lock, [&] { return full_.empty() && busy_ == 0; });
  return !failed_;
}

int DigestingSink::sync() {
  if (!drain()) return -1;
  return file_.flush() ? 0 : -1;
}

std::string DigestingSink::md5() {
  drain();
  if (!digesting_) return {};
  char sum[16];
  digest_.sum(sum);
  std::string text(32, '\0');
  bin2hex(text.data(), sum, sizeof sum, "0123456789ABCDEF");
  return text;
}

void DigestingSink::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return closing_ || !full_.empty(); });
    // Reached with an empty queue only when closing, so blocks queued before the destructor ran
    // are still processed.
    if (full_.empty()) return;
    Block block = std::move(full_.front());
    full_.pop_front();
    ++busy_;
    // After a failure blocks are still taken but not written, so the queue empties and drain() can
    // return.
    bool const skip = failed_;
    lock.unlock();
    bool ok = true;
    if (!skip) {
      if (digesting_) digest_.write(block.data(), block.size());
      ok = static_cast<bool>(file_.write(block.data(), static_cast<std::streamsize>(block.size())));
    }
    block.clear();
    lock.lock();
    --busy_;
    if (!ok) failed_ = true;
    free_.push_back(std::move(block));
    changed_.notify_all();
  }
}

}  // namespace skyrest::http
