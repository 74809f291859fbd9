#include <common/md5.h>

#include <openssl/evp.h>

namespace {

// A context set up for MD5 once; every digest starts as a copy of it. Setting a context up by
// EVP_md5() makes a provider-based libcrypto look the method up again, under its own locks: that
// costs more than the digest of a short text and keeps threads that digest at once waiting for
// each other. The copy takes the method already found. Kept for the life of the process.
EVP_MD_CTX const* initialContext() {
  static EVP_MD_CTX* const context = [] {
    EVP_MD_CTX* made = EVP_MD_CTX_new();
    if (made != nullptr && EVP_DigestInit_ex(made, EVP_md5(), nullptr) != 1) {
      EVP_MD_CTX_free(made);
      made = nullptr;
    }
    return made;
  }();
  return context;
}

void startDigest(EVP_MD_CTX* context) {
  EVP_MD_CTX const* const initial = initialContext();
  if (initial == nullptr || EVP_MD_CTX_copy_ex(context, initial) != 1) EVP_DigestInit_ex(context, EVP_md5(), nullptr);
}

}  // namespace

cMd5::cMd5() : ctx_(EVP_MD_CTX_new()) { startDigest(ctx_); }

cMd5::~cMd5() { EVP_MD_CTX_free(ctx_); }

int cMd5::write(const char* data, unsigned long length) { return EVP_DigestUpdate(ctx_, data, length); }

void cMd5::sum(char* out) { EVP_DigestFinal_ex(ctx_, reinterpret_cast<unsigned char*>(out), nullptr); }

namespace {

// The one-shot digest's context, one per thread, set up once and reset by every digest. A
// context that starts as a copy of the initial one takes a reference on the method, and
// dropping the context gives it back: one counter shared by every thread, whose cache line
// travelled between the cores on every short digest. Reused, the context keeps its reference.
class ThreadContext {
 public:
  ThreadContext() : context_(EVP_MD_CTX_new()) {}
  ~ThreadContext() { EVP_MD_CTX_free(context_); }
  ThreadContext(ThreadContext const&) = delete;
  ThreadContext& operator=(ThreadContext const&) = delete;

  // Null when no context could be made; then the caller digests with a context of its own.
  EVP_MD_CTX* started() {
    if (context_ == nullptr) return nullptr;
    if (!set_ || EVP_DigestInit_ex(context_, nullptr, nullptr) != 1) {
      startDigest(context_);
      set_ = true;
    }
    return context_;
  }

 private:
  EVP_MD_CTX* context_;
  bool set_ = false;
};

}  // namespace

extern "C" void md5Sum(const char* data, unsigned long length, char* out) {
  thread_local ThreadContext reused;
  if (EVP_MD_CTX* const context = reused.started()) {
    EVP_DigestUpdate(context, data, length);
    EVP_DigestFinal_ex(context, reinterpret_cast<unsigned char*>(out), nullptr);
    return;
  }
  cMd5 md5;
  md5.write(data, length);
  md5.sum(out);
}
