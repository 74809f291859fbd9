// The one exported instance of each upload chain reply's loader and handler.
#include <skyrest/api/storage/upload_chain_replies.h>

SKYREST_UPLOAD_CHAIN_REPLIES(SKYREST_EXPORT_REPLY)
