// The host's copies of the cloud file records.
#include <skyrest/capi/record_copy.h>
#include <skyrest/detail/records/cloud_files.h>

VL_CLOUD_COPY_FUNCTIONS(FileInfoResponse)
