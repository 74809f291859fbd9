// The one exported instance of each printer reply's loader and handler.
#include <skyrest/api/printers/printer_replies.h>

SKYREST_PRINTER_REPLIES(SKYREST_EXPORT_REPLY)
