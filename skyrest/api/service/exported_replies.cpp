// The one exported instance of each service reply's loader and handler.
#include <skyrest/api/service/service_replies.h>

template SKYREST_API void vl::json::free_memory<std::vector<CountryResponse>>(std::vector<CountryResponse>&) noexcept;

SKYREST_SERVICE_REPLIES(SKYREST_EXPORT_REPLY)
