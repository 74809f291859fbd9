// Base64 through OpenSSL's block encoder, fed in slices so that no count overflows its int,
// with the encoder's line breaks taken out.
#include <skypush/credentials.h>
#include <skypush/crypto/openssl_binding.h>

#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A multiple of the encoder's 48-byte lines, well below INT_MAX.
constexpr std::size_t sliceBytes = 48 * 65536;

void appendWithoutBreaks(std::string& out, const unsigned char* text, int length) {
  for (int i = 0; i < length; ++i)
    if (text[i] != '\n') out.push_back(static_cast<char>(text[i]));
}

}  // namespace

std::string base64Encode(std::string const& bytes) {
  auto const newContext = SKYPUSH_OPENSSL(EVP_ENCODE_CTX_new);
  auto const freeContext = SKYPUSH_OPENSSL(EVP_ENCODE_CTX_free);
  auto const init = SKYPUSH_OPENSSL(EVP_EncodeInit);
  auto const update = SKYPUSH_OPENSSL(EVP_EncodeUpdate);
  auto const final = SKYPUSH_OPENSSL(EVP_EncodeFinal);
  if (newContext == nullptr || freeContext == nullptr || init == nullptr || update == nullptr || final == nullptr)
    return {};
  try {
    std::unique_ptr<EVP_ENCODE_CTX, void (*)(EVP_ENCODE_CTX*)> context(newContext(), freeContext);
    if (!context) return {};
    init(context.get());
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    // One slice plus the encoder's carried-over partial line: 65 characters per 48 bytes.
    std::vector<unsigned char> buffer((std::min(sliceBytes, bytes.size()) + 48) / 48 * 65 + 66);
    auto const* input = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t offset = 0; offset < bytes.size(); offset += sliceBytes) {
      int const length = static_cast<int>(std::min(sliceBytes, bytes.size() - offset));
      int written = 0;
      if (update(context.get(), buffer.data(), &written, input + offset, length) != 1) return {};
      appendWithoutBreaks(out, buffer.data(), written);
    }
    int written = 0;
    final(context.get(), buffer.data(), &written);
    appendWithoutBreaks(out, buffer.data(), written);
    return out;
  } catch (...) {
    return {};
  }
}
