// The one exported instance of the text envelope's loader and handler.
#include <skyrest/api/service/exported_reply.h>

SKYREST_EXPORT_REPLY(ResponseBase<std::string>)
