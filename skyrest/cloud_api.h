#pragma once
// The plain entry points of libskyrest: set-up, configuration and the objects the host makes.
// Configuration setters must not run while requests are being sent.

#include <skyrest/cloud_client.h>
#include <skyrest/event_handler.h>
#include <skyrest/export.h>
#include <skyrest/iheader.h>
#include <skyrest/itask_pool.h>

extern "C" {

// Option bits: 1 transfer trace to the log callback (credentials masked), 2 with libcurl's
// informational lines, 4 test server, 8 no transfer compression. Always returns 0.
SKYREST_API int cloud_setupApi(void (*logPrint)(int level, const char* text), unsigned int options);
SKYREST_API void cloud_shutdownApi();
// A pool of at most threads workers (at least one); release it after its clients.
SKYREST_API ITaskPool* cloud_newPool(int threads);
// A null pool gives the client a pool of its own. Null when handler is null.
SKYREST_API ICloudClient* cloud_newCloudClient(EventHandler* handler, ITaskPool* pool);
SKYREST_API IHeader* cloud_newHeader();
SKYREST_API bool cloud_isTestServer();
SKYREST_API void cloud_enableTestServer(bool enable);
SKYREST_API void cloud_setCNServer(bool cn);
SKYREST_API const char* cloud_currentCountry();
SKYREST_API void cloud_setCurrentCountry(const char* country);
SKYREST_API long cloud_timeout();
SKYREST_API void cloud_setTimeout(long milliseconds);
SKYREST_API void cloud_setDataLoad(void (*dataLoad)(void** data, unsigned int* size));
// The empty text restores the default version.
SKYREST_API void cloud_setVersionHeader(const char* version);
// Replaces scheme, host and base path of every URL; the empty text removes it.
SKYREST_API void cloud_setPrefix(const char* prefix);
// Null or empty leaves that domain as it was.
SKYREST_API void cloud_setDomain(const char* cnDomain, const char* globalDomain);
// Region 0 rest of the world, 1 China; null for other regions. Static text.
SKYREST_API const char* cloud_QRCodeUrl(unsigned char region, bool android);
// A new text; free it with cloud_freeMemory.
SKYREST_API char* cloud_imageScale(const char* url, int width, int height);
SKYREST_API void cloud_freeMemory(const void* block);

}  // extern "C"
