// Empty route tables, so a router can be built and driven without the report decoders. The
// definitions in protocol/routes/ replace these at link time (these are weak).
#include <skypush/protocol/router.h>

namespace Velmorin::SkyPush {

__attribute__((weak)) bool HandlerRouter::register_common_handler() { return true; }
__attribute__((weak)) bool HandlerRouter::register_fdm_handler() { return true; }
__attribute__((weak)) bool HandlerRouter::register_lcd_handler() { return true; }

}  // namespace Velmorin::SkyPush
