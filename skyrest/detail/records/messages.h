#pragma once
// The reflection's description of the records in skyrest/records/messages.h. Only the library
// (and its tests) read, write, copy and release records, so only they include this.

#include <reflection/reflection.h>
#include <skyrest/records/messages.h>

VL_JSON_RECORD(MessageListResponse, id, user_id, type, create_time, read, portal_post_id, status, from_user_id,
               print_status, padding, from_id, user_nickname, avatar, thumbnail, url, title, content,
               project_name, printer_name, desc, from)
VL_JSON_RECORD(MessageCountResponse, count, newcount, type, create_time, title, content)
