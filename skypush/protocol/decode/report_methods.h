/*
 * Maps a record type to a pointer to a SkyPushHandler member function at compile time, so generic
 * code can pick the host call from its template argument alone. Two traits are declared without a
 * body, and macros specialize them row by row, then are undefined so that they don't leak to
 * includers.
 */
#pragma once
// Which host method receives each report record, and each list of records: the one place that
// ties the records to the handler interface.

#include <skypush/skypush_handler.h>

#include <cstddef>

namespace Velmorin::SkyPush {

// Left undefined on purpose of the lookup: naming value for a record without a row below stops the
// build instead of failing at run time.
template <typename Record>
struct record_method;  // only the reported records have one

template <typename Record>
struct list_method;  // only the reported lists have one

// The pointer type is spelled out, so a handler method whose parameters differ from the event and
// a const Report record pointer does not compile. A second row for the same record is a
// redefinition error.
#define SKYPUSH_RECORD_METHOD(Record, method)                                          \
  template <>                                                                          \
  struct record_method<Report::Record> {                                               \
    static constexpr void (SkyPushHandler::*value)(SkyPushEvent const&,                \
                                                   Report::Record const*) =            \
        &SkyPushHandler::method;                                                       \
  }

// The extra std::size_t carries the element count, since the pointer alone does not tell where the
// list ends.
#define SKYPUSH_LIST_METHOD(Record, method)                                            \
  template <>                                                                          \
  struct list_method<Report::Record> {                                                 \
    static constexpr void (SkyPushHandler::*value)(                                    \
        SkyPushEvent const&, Report::Record const*, std::size_t) = &SkyPushHandler::method; \
  }

// Expands to record_method<Report::LightResponse>, whose value is &SkyPushHandler::onReportLight.
SKYPUSH_RECORD_METHOD(LightResponse, onReportLight);
SKYPUSH_RECORD_METHOD(NetworkQueryReport, onReportNetworkQuery);
SKYPUSH_RECORD_METHOD(FilterElement, onReportFilterElement);
SKYPUSH_RECORD_METHOD(OTAUpgrade, onReportOTAUpgrade);
SKYPUSH_RECORD_METHOD(ResinReport, onReportResin);
SKYPUSH_RECORD_METHOD(SmartBoxReport, onReportSmartBox);
SKYPUSH_RECORD_METHOD(PrintDownloading, onReportPrintDownloading);
SKYPUSH_RECORD_METHOD(PeripherieReponse, onReportPeripherie);
SKYPUSH_RECORD_METHOD(PrintMonitoring, onReportPrintMonitoring);
SKYPUSH_RECORD_METHOD(PrintPrinting, onReportPrintPrinting);
SKYPUSH_RECORD_METHOD(PrintPreheating, onReportPrintPreheating);
SKYPUSH_RECORD_METHOD(PrintIgnore, onReportPrintIgnore);
SKYPUSH_RECORD_METHOD(PrintCommon, onReportPrintCommon);
SKYPUSH_RECORD_METHOD(PrintUpdate, onReportPrintUpdate);
SKYPUSH_RECORD_METHOD(Tempature, onReportTempature);
SKYPUSH_RECORD_METHOD(AxisMove, onReportAxisMove);
SKYPUSH_RECORD_METHOD(FilamentType, onReportFilamentType);
SKYPUSH_RECORD_METHOD(ExtFilBox, onReportExtFilBox);
SKYPUSH_RECORD_METHOD(OTAVersionReport, onReportOTAVersion);
SKYPUSH_RECORD_METHOD(PrintRetect, onReportPrintRetect);

// LightResponse has a row in both tables, so one light goes to onReportLight and a list to
// onReportLightList.
SKYPUSH_LIST_METHOD(LightResponse, onReportLightList);
SKYPUSH_LIST_METHOD(AutoOpStatus, onReportAutoOpStatusList);
SKYPUSH_LIST_METHOD(MultiBoxInfoResponse, onReportMultiBoxInfoList);

#undef SKYPUSH_RECORD_METHOD
#undef SKYPUSH_LIST_METHOD

}  // namespace Velmorin::SkyPush
