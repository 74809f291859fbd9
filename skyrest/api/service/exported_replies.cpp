// The one exported instance of each service reply's loader and handler.
#include <skyrest/api/service/service_replies.h>

SKYREST_SERVICE_REPLIES(SKYREST_EXPORT_REPLY)
