// The one exported instance of each account reply's loader and handler.
#include <skyrest/api/account/account_replies.h>

SKYREST_ACCOUNT_REPLIES(SKYREST_EXPORT_REPLY)
