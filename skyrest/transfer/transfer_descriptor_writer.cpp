/*
 * Repeats write until the whole block is out or a call fails, so a short count tells the stream of
 * the failure.
 */
#include <skyrest/transfer/transfer_descriptor_writer.h>

#include <unistd.h>

#include <cerrno>

namespace skyrest::http {

std::streamsize DescriptorWriter::xsputn(char const* data, std::streamsize count) {
  std::streamsize done = 0;
  while (done < count) {
    ssize_t const n = ::write(fd_, data + done, static_cast<size_t>(count - done));
    // Interrupted before any byte was written: the same range is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

DescriptorWriter::int_type DescriptorWriter::overflow(int_type c) {
  // No byte to write; not_eof reports success, as eof would mean failure.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  char const byte = traits_type::to_char_type(c);
  return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
}

}  // namespace skyrest::http
