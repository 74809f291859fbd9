#pragma once
// The reflection's description of the records in skyrest/records/printer_tool_tips.h.

#include <reflection/reflection.h>
#include <skyrest/records/printer_tool_tips.h>

VL_JSON_RECORD(PrinterToolTip, img, value, des)
VL_JSON_RECORD(PrinterToolResponse, id, function_id, model_id, default_value, img, video, tips, middle_tip,
               default_tip)
