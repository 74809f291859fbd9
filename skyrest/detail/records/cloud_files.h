#pragma once
// The reflection's description of the records in skyrest/records/cloud_files.h. Only the library
// (and its tests) read, write, copy and release records, so only they include this.

#include <reflection/reflection.h>
#include <skyrest/records/cloud_files.h>

VL_JSON_RECORD(FileInfoResponse, id, img_status, file_type, gcode_id, status, panding, create_time, size,
               old_filename, url, thumbnail, md5)
