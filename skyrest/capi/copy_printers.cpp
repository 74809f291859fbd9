// The host's copies of the printer records, and of the arrays of records they hold.
#include <skyrest/capi/record_copy.h>
#include <skyrest/detail/records/printer_add.h>
#include <skyrest/detail/records/printer_control_token.h>
#include <skyrest/detail/records/printer_detail.h>
#include <skyrest/detail/records/printer_list.h>
#include <skyrest/detail/records/printer_print_options.h>
#include <skyrest/detail/records/printer_send_file.h>
#include <skyrest/detail/records/printer_shelves.h>
#include <skyrest/detail/records/printer_status.h>
#include <skyrest/detail/records/printer_tool_tips.h>

// Each function pair works in place on the record it is given and ignores null. Free a record only
// after its copy function has run: a plain memory copy still shares its pointers with the
// library's reply, and freeing it would release memory the reply owns. The array lines below
// instantiate the copy for element types.
VL_CLOUD_COPY_FUNCTIONS(PrinterResponse)
VL_CLOUD_COPY_FUNCTIONS(AddPrinterResponse)
VL_CLOUD_COPY_FUNCTIONS(PrinterDetailResponse)
VL_CLOUD_COPY_FUNCTIONS(PrinterStatusResponse)
VL_CLOUD_COPY_FUNCTIONS(PrinterToolResponse)
VL_CLOUD_COPY_FUNCTIONS(PrintOptionsResponse)
VL_CLOUD_COPY_FUNCTIONS(TokenResponse)
VL_CLOUD_COPY_FUNCTIONS(GetExternalShelvesResponse)
VL_CLOUD_COPY_FUNCTIONS(SendFileToPrintersResponse)

VL_CLOUD_COPY_ARRAY(Feature)
VL_CLOUD_COPY_ARRAY(PrintOptions)
VL_CLOUD_COPY_ARRAY(stPrinterParam)
VL_CLOUD_COPY_ARRAY(stPrinterTool)
