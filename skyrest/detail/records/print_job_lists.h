#pragma once
// The reflection's description of the records in skyrest/records/print_job_lists.h. Only the
// library (and its tests) read, write, copy and release records, so only they include this.

#include <reflection/reflection.h>
#include <skyrest/records/print_job_lists.h>

VL_JSON_RECORD(PrintTaskResponse, id, taskid, user_id, printer_id, gcode_id, model, estimate, pause,
               progress, print_status, slice_status, project_type, create_time, end_time, reason,
               machine_type, img, material, localtask, source, key, type, printer_name,
               machine_name, gcode_name)
VL_JSON_RECORD(PrintHistoryResponse, printerID, id, task_id, print_status, create_time, end_time,
               reason, printer_name, gcode_name, img)
