// The host's copies of the message-centre records.
#include <skyrest/capi/record_copy.h>
#include <skyrest/detail/records/messages.h>

VL_CLOUD_COPY_FUNCTIONS(MessageListResponse)
VL_CLOUD_COPY_FUNCTIONS(MessageCountResponse)
