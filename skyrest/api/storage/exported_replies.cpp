// The one exported instance of each file-list reply's loader and handler.
#include <skyrest/api/storage/file_list_records.h>

SKYREST_FILE_REPLIES(SKYREST_EXPORT_REPLY)
