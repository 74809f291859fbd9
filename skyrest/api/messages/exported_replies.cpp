// The one exported instance of each message-centre reply's loader and handler.
#include <skyrest/api/messages/message_replies.h>

SKYREST_MESSAGE_REPLIES(SKYREST_EXPORT_REPLY)
