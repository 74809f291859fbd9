// The host's copies of the farm records.
#include <skyrest/capi/record_copy.h>
#include <skyrest/detail/records/farm_slicer_file.h>
#include <skyrest/detail/records/farm_task_list.h>

VL_CLOUD_COPY_FUNCTIONS(TaskListResponse)
VL_CLOUD_COPY_FUNCTIONS(SlicerFileInfoResponse)
