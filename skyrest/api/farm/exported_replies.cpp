// The one exported instance of each farm reply's loader and handler.
#include <skyrest/api/farm/farm_replies.h>

SKYREST_FARM_REPLIES(SKYREST_EXPORT_REPLY)
