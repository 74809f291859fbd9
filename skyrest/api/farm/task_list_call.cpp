// One page of the user's farm task groups.
#include <skyrest/api/call_pattern.h>
#include <skyrest/api/farm/farm_replies.h>
#include <skyrest/api/farm/task_list_request.h>

#include <vector>

// Posts the five arguments as JSON and hands the reply's groups to deliverPage; all five are plain
// integers, so a swapped pair would still compile under wrong keys.
void CloudClient::requestTaskList(int page, int limit, int status, int groupType, int getAll) {
  using namespace skyrest::call;
  sendForRecord<ResponseBase<std::vector<TaskListResponse>>>(
      this, UrlIndex::FarmGroupList, kPost, EventType::TaskList,
      jsonBody(TaskListRequest{page, limit, status, groupType, getAll}), CONTENT_TYPE_JSON, true,
      deliverPage<TaskListResponse>);
}
