#pragma once
// The reflection's description of the records in skyrest/records/printer_print_options.h.

#include <reflection/reflection.h>
#include <skyrest/records/printer_print_options.h>

VL_JSON_RECORD(PrintOptions, function_name, function_des, name)
VL_JSON_RECORD(PrintOptionsResponse, machine_type, padding, name, option)
