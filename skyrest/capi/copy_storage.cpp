// The host's copies of the transfer records.
#include <skyrest/capi/record_copy.h>
#include <skyrest/detail/records/storage.h>

VL_CLOUD_COPY_FUNCTIONS(ProgressResponse)
