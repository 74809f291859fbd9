// The host's copies of the reference-data and multi-colour-box records.
#include <skyrest/capi/record_copy.h>
#include <skyrest/detail/records/multi_color_box.h>
#include <skyrest/detail/records/reference_data.h>

// Lists reach the handler as a pointer and a count, so a host keeping one calls the copy function,
// and later the free function, per element.
VL_CLOUD_COPY_FUNCTIONS(RegionResponse)
VL_CLOUD_COPY_FUNCTIONS(MaterialResponse)
VL_CLOUD_COPY_FUNCTIONS(ReasonResponse)
VL_CLOUD_COPY_FUNCTIONS(CountryResponse)
VL_CLOUD_COPY_FUNCTIONS(UpdateResponse)
VL_CLOUD_COPY_FUNCTIONS(EngineVersion)
VL_CLOUD_COPY_FUNCTIONS(MultiBoxInfoResponse)

VL_CLOUD_COPY_ARRAY(ResponseImpl::Slots)
