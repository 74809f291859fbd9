/*
 * Passes a download's bytes through a ring of eight 1 MiB blocks from the receiving thread to one
 * or two helper threads. put fills the current block without the lock, handOff publishes it by
 * raising handed_, and consume, run once per helper, advances written_ or digested_. The slower
 * helper decides when acquire may refill a slot. A failed write sets failed_, after which blocks
 * are only counted and later puts fail. A partly filled block moves on only through drain or the
 * destructor.
 */
#include <skyrest/transfer/transfer_sink.h>

#include <skyrest/transfer/second_helper.h>
#include <skyrest/transfer/transfer_room.h>

#include <common/hex.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace skyrest::http {
namespace {
constexpr std::size_t kBlockBytes = 1u << 20;
}  // namespace

DigestingSink::DigestingSink(std::ostream& file, bool digest, std::uint64_t limit, DiskRoom* room)
    : file_(file), digesting_(digest), limit_(limit), room_(room) {
  writer_ = std::thread([this] { consume(written_, true); });
  if (digesting_)
    digester_ = startSecondHelper([this] { consume(digested_, false); }, writer_, mutex_, closing_, changed_);
}

DigestingSink::~DigestingSink() {
  {
    std::lock_guard lock(mutex_);
    handOff();
    // consume leaves only once its count equals handed_, so the block handed off just above still
    // gets through.
    closing_ = true;
  }
  changed_.notify_all();
  writer_.join();
  if (digester_.joinable()) digester_.join();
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
  // The exchange empties the hook before it runs, so it cannot run twice.
  if (firstByte_ && count > 0 && !std::exchange(firstByte_, nullptr)()) {
    outOfRoom_.store(true);
    return false;
  }
  // Subtracting avoids the overflow that accepted_ + count could have under the default limit.
  // With limit_ 10 and accepted_ 8, a count of 3 exceeds 2 and none of it is taken.
  if (count > limit_ - accepted_) {
    overran_ = true;
    return false;
  }
  accepted_ += count;
  while (count > 0) {
    if (current_ == nullptr && !acquire()) return false;
    std::size_t const n = std::min(count, kBlockBytes - current_->size);
    std::memcpy(current_->bytes.get() + current_->size, data, n);
    current_->size += n;
    data += n;
    count -= n;
    if (current_->size == kBlockBytes) {
      std::lock_guard lock(mutex_);
      handOff();
    }
  }
  // Blocks reach the file after put returns, so a write error shows up in a later put or in drain.
  return !failed_.load(std::memory_order_relaxed);
}

std::uint64_t DigestingSink::released() const { return digesting_ ? std::min(written_, digested_) : written_; }

bool DigestingSink::acquire() {
  std::unique_lock lock(mutex_);
  // The receiving thread waits rather than buffering without bound.
  changed_.wait(lock, [&] { return failed_.load() || handed_ - released() < kSlots; });
  if (failed_.load()) return false;
  // With handed_ 9 and released() 2, seven slots are busy and block 9 goes into slot 1, whose
  // block 1 is finished.
  Block& slot = slots_[handed_ % kSlots];
  if (!slot.bytes) slot.bytes = std::make_unique_for_overwrite<char[]>(kBlockBytes);
  slot.size = 0;
  current_ = &slot;
  return true;
}

void DigestingSink::handOff() {
  if (current_ == nullptr || current_->size == 0) return;
  ++handed_;
  current_ = nullptr;
  changed_.notify_all();
}

bool DigestingSink::drain() {
  std::unique_lock lock(mutex_);
  handOff();
  changed_.wait(lock, [&] { return released() == handed_; });
  return !failed_.load();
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

// One block into the file (writing true) or the digest; false when it could not be written.
bool DigestingSink::pass(Block const& block, bool writing) {
  if (!writing) {
    digest_.write(block.bytes.get(), block.size);
    return true;
  }
  if (room_ != nullptr && !room_->take(block.size)) {
    outOfRoom_.store(true);
    return false;
  }
  bool const written = static_cast<bool>(file_.write(block.bytes.get(), static_cast<std::streamsize>(block.size)));
  if (room_ != nullptr) room_->settle(block.size);
  return written;
}

// The writer (writing true) or the digest: takes every block handed over, in order. After a
// failed write the blocks are only counted off, so that nobody waits for them.
void DigestingSink::consume(std::uint64_t& done, bool writing) {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return closing_ || done < handed_; });
    if (done == handed_) return;
    Block const& block = slots_[done % kSlots];
    // The block can be used unlocked: its slot is not refilled until done has moved past it.
    lock.unlock();
    bool ok = true;
    if (!failed_.load(std::memory_order_relaxed)) {
      try {
        ok = pass(block, writing);
      } catch (...) {
        ok = false;
      }
    }
    lock.lock();
    // Set before done moves on, so a drain woken by the last block already sees the failure.
    if (!ok) failed_.store(true);
    ++done;
    changed_.notify_all();
  }
}

}  // namespace skyrest::http
