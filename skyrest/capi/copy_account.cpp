// The host's copies of the account records.
#include <skyrest/capi/record_copy.h>
#include <skyrest/detail/records/account.h>

VL_CLOUD_COPY_FUNCTIONS(LoginResponse)
VL_CLOUD_COPY_FUNCTIONS(AccessTokenResponse)
VL_CLOUD_COPY_FUNCTIONS(UserInfoResponse)
VL_CLOUD_COPY_FUNCTIONS(SlicerConfigResponse)
