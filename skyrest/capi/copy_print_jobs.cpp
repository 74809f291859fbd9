// The host's copies of the print-job records, and of the array members it meets in them.
#include <skyrest/capi/record_copy.h>
#include <skyrest/detail/records/print_job_details.h>
#include <skyrest/detail/records/print_job_lists.h>
#include <skyrest/detail/records/print_job_project.h>

VL_CLOUD_COPY_FUNCTIONS(PrintTaskResponse)
VL_CLOUD_COPY_FUNCTIONS(PrintHistoryResponse)
VL_CLOUD_COPY_FUNCTIONS(PrintProjectDetailResponse)
VL_CLOUD_COPY_FUNCTIONS(GCodeInfoResponse)
VL_CLOUD_COPY_FUNCTIONS(ModelInfoResponse)
VL_CLOUD_COPY_FUNCTIONS(ProjectInfoResponse)

VL_CLOUD_COPY_ARRAY(double)
VL_CLOUD_COPY_ARRAY(ResponseImpl::Monitor)
