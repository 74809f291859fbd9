/*
 * Keeps the printer calls' reply envelopes in one macro list that applies whatever macro it is
 * given to each entry. Expanding it here declares the loader and handler instances, and expanding
 * it again in one source file defines them, so an envelope added to the list gets both.
 */
#pragma once
// The envelopes of the printer calls' replies, with their exported loaders and handlers.

#include <skyrest/api/printers/wire_records.h>
#include <skyrest/api/service/exported_reply.h>
#include <skyrest/detail/records/printer_add.h>
#include <skyrest/detail/records/printer_control_token.h>
#include <skyrest/detail/records/printer_detail.h>
#include <skyrest/detail/records/printer_list.h>
#include <skyrest/detail/records/printer_print_options.h>
#include <skyrest/detail/records/printer_send_file.h>
#include <skyrest/detail/records/printer_shelves.h>
#include <skyrest/detail/records/printer_status.h>
#include <skyrest/detail/records/printer_tool_tips.h>

#include <vector>

// Every envelope, once: the calls see the declarations, exported_replies.cpp the definitions.
#define SKYREST_PRINTER_REPLIES(Each) \
  Each(ResponseBase<std::vector<PrinterResponse>>) \
  Each(ResponseBase<AddPrinterResponse>) \
  Each(ResponseBase<RenamePrinter>) \
  Each(ResponseBase<PrinterDetailResponse>) \
  Each(ResponseBase<std::vector<PrinterStatusResponse>>) \
  Each(ResponseBase<PrinterToolResponse>) \
  Each(ResponseBase<std::vector<PrintOptionsResponse>>) \
  Each(ResponseBase<GetExternalShelvesResponse>) \
  Each(ResponseBase<TokenResponse>) \
  Each(ResponseBase<RemotePrint>) \
  Each(ResponseBase<SendFileToPrintersResponse>)

// This has to stand before a call uses an envelope: the extern declarations keep the calling file
// from instantiating its own handler.
SKYREST_PRINTER_REPLIES(SKYREST_EXPORTED_REPLY)
