// The one exported instance of each print-job reply's loader and handler.
#include <skyrest/api/print_jobs/print_job_replies.h>

SKYREST_PRINT_JOB_REPLIES(SKYREST_EXPORT_REPLY)
