#pragma once
// The reflection's description of the records in skyrest/records/print_job_details.h. Only the
// library (and its tests) read, write, copy and release records, so only they include this.

#include <reflection/reflection.h>
#include <skyrest/detail/records/print_job_slicing.h>
#include <skyrest/records/print_job_details.h>

VL_JSON_RECORD(PrintProjectDetailResponse, id, machine_type, progress, project_type, create_time,
               end_time, total_layers, estimate, supplies_usage, padding, reason, material_unit,
               print_size, gcode_name, machine_name, type, key, img, slice_param)
VL_JSON_RECORD(GCodeInfoResponse, id, user_id, model, progress, machine_class, create_time, end_time,
               timestamp, status, counts, size, task_id, code, panding, name, key, img, description,
               source, hollow_param, punching_param, image_id, bucket_id, sliced_id, type, desc,
               dispatch_id, nonce, machine_name, slice_param)
VL_JSON_RECORD(ModelInfoResponse, id, size, status, name_counts, img_status, origin_post_id, file_type,
               source_user_upload_id, is_parse, panding, create_time, md5, thumbnail, old_filename,
               file_extension, url, thumbnail_nonce, sliceparse_nonce)
