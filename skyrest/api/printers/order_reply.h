#pragma once
// What a print or control order's event carries from a successful reply: its message and task
// identifiers (empty texts when the reply lacks them).

#include <skyrest/api/printers/wire_records.h>
#include <skyrest/cloud_event.h>
#include <skyrest/detail/records/envelope.h>

namespace skyrest::printers {

inline void setOrderIds(CloudEvent& event, ResponseBase<RemotePrint> const& reply) {
  if (event.isError) return;
  event.SetValue("msgID", reply.data.msgid.c_str());
  event.SetValue("taskID", reply.data.task_id.c_str());
}

}  // namespace skyrest::printers
