/*
 * Reads an upload's stream ahead into a ring of eight 1 MiB blocks, which the digest thread and
 * the sending thread pass through at their own pace. load raises loaded_, digest raises digested_
 * and read raises sent_; the smaller of the last two frees slots for load. The counters change
 * under mutex_, while block bytes are read, hashed and copied outside it.
 */
#include <skyrest/transfer/transfer_source.h>

#include <skyrest/transfer/second_helper.h>

#include <common/hex.h>

#include <algorithm>
#include <cstring>

namespace skyrest::http {
namespace {
constexpr std::size_t kBlockBytes = 1u << 20;
}  // namespace

DigestingSource::DigestingSource(std::istream& in, std::uint64_t size) : in_(in), remaining_(size) {
  reader_ = std::thread([this] { load(); });
  digester_ = startSecondHelper([this] { digest(); }, reader_, mutex_, closing_, changed_);
}

DigestingSource::~DigestingSource() {
  {
    std::lock_guard lock(mutex_);
    // closing_ wakes a reader that waits for a slot, and abandoned_ lets digest leave with blocks
    // still unhashed.
    closing_ = true;
    abandoned_ = true;
  }
  changed_.notify_all();
  reader_.join();
  digester_.join();
}

std::uint64_t DigestingSource::released() const { return std::min(digested_, sent_); }

void DigestingSource::load() {
  for (;;) {
    Block* slot;
    std::size_t wanted;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return closing_ || loaded_ - released() < kSlots; });
      if (closing_ || remaining_ == 0) {
        done_ = true;
        changed_.notify_all();
        return;
      }
      slot = &slots_[loaded_ % kSlots];
      wanted = static_cast<std::size_t>(std::min<std::uint64_t>(kBlockBytes, remaining_));
    }
    std::size_t got = 0;
    try {
      if (!slot->bytes) slot->bytes = std::make_unique_for_overwrite<char[]>(kBlockBytes);
      in_.read(slot->bytes.get(), static_cast<std::streamsize>(wanted));
      got = static_cast<std::size_t>(in_.gcount());
    } catch (...) {
      got = 0;
    }
    std::lock_guard lock(mutex_);
    // Bytes were still due here, so reading none is a failure, while a short block is kept. With 2
    // MiB announced and 1.5 MiB present, the third read fails.
    if (got == 0) {
      failed_ = true;
      done_ = true;
      changed_.notify_all();
      return;
    }
    slot->size = got;
    remaining_ -= got;
    ++loaded_;
    changed_.notify_all();
  }
}

void DigestingSource::digest() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return abandoned_ || done_ || digested_ < loaded_; });
    // done_ alone does not end the loop: blocks already loaded are hashed first.
    if (abandoned_ || digested_ == loaded_) return;
    Block const& block = slots_[digested_ % kSlots];
    lock.unlock();
    digest_.write(block.bytes.get(), block.size);
    lock.lock();
    ++digested_;
    changed_.notify_all();
  }
}

std::size_t DigestingSource::read(char* out, std::size_t count, bool& failed) {
  std::uint64_t loaded;
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return sent_ < loaded_ || done_; });
    // An end or a failure is reported only after every loaded block has been handed out.
    if (sent_ == loaded_) {
      failed = failed_;
      return 0;
    }
    loaded = loaded_;
  }
  // The blocks up to loaded stay as they are until sent_ has passed them: the copy needs no lock.
  std::uint64_t block = sent_;
  std::size_t offset = offset_;
  std::size_t copied = 0;
  while (copied < count && block < loaded) {
    Block const& from = slots_[block % kSlots];
    std::size_t const n = std::min(count - copied, from.size - offset);
    std::memcpy(out + copied, from.bytes.get() + offset, n);
    copied += n;
    offset += n;
    if (offset == from.size) {
      ++block;
      offset = 0;
    }
  }
  std::lock_guard lock(mutex_);
  offset_ = offset;
  // Only passing a whole block can free a slot, so a partial copy wakes nobody.
  if (block != sent_) {
    sent_ = block;
    changed_.notify_all();
  }
  return copied;
}

std::string DigestingSource::md5() {
  std::unique_lock lock(mutex_);
  // A reply can come before the body was taken whole; the reader must not wait for room then.
  closing_ = true;
  changed_.notify_all();
  // A read under way may still add a block, so loaded_ is final only once done_ is set.
  changed_.wait(lock, [&] { return done_ && digested_ == loaded_; });
  char sum[16];
  digest_.sum(sum);
  std::string text(32, '\0');
  bin2hex(text.data(), sum, sizeof sum, "0123456789ABCDEF");
  return text;
}

}  // namespace skyrest::http
