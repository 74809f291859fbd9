#pragma once
// The reflection's description of the record in skyrest/records/printer_send_file.h.

#include <reflection/reflection.h>
#include <skyrest/records/printer_send_file.h>

VL_JSON_RECORD(SendFileToPrintersResponse, msgid)
