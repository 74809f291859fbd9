// Control-message encoders. Every failure is false with *out and *length untouched.
#include <devlink/detail/json_writer.h>
#include <devlink/encode.h>

#include <cstring>

namespace {

// Shared body of the exported encoders: a template cannot have C linkage, so each control type
// gets a named function that forwards here.
template <typename Ctrl>
bool encode(char** out, std::size_t* length, Ctrl const* ctrl) noexcept {
  if (!out || !length || !ctrl) return false;
  try {
    std::string const text = devlink::detail::object_to_json(*ctrl);
    if (text.empty()) return false;
    // The copy comes from malloc and passes to the caller, who returns it through MachFree.
    char* copy = ::strdup(text.c_str());
    // Both outputs are set only past this last failure point; the length leaves out the
    // terminator.
    if (!copy) return false;
    *out = copy;
    *length = text.size();
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

using namespace devlink::FDM::Control;

extern "C" {

bool encodeTaskCtrl(char** out, std::size_t* length, BaseCtrl<Task> const* ctrl) { return encode(out, length, ctrl); }

bool encodeCommonCtrl(char** out, std::size_t* length, BaseCtrl<void> const* ctrl) {
  return encode(out, length, ctrl);
}

bool encodePrintCtrl(char** out, std::size_t* length, BaseCtrl<PrintStart> const* ctrl) {
  return encode(out, length, ctrl);
}

}  // extern "C"
