// Service calls whose request bodies are not built yet: each answers at once with one error
// event of its own type carrying the code -1 (request not set up), so a host waiting for the
// answer is never left hanging.
#include <skyrest/detail/impl/cloud_client.h>

namespace {
constexpr int kNotBuilt = -1;
}

#define SKYREST_PENDING(type) sendErrorEvent(EventType::type, kNotBuilt)

void CloudClient::sendToPrinters(int, int*, int) { SKYREST_PENDING(SendToPrinters); }
void CloudClient::getExternalShelves(unsigned int) { SKYREST_PENDING(SendToPrinters); }
void CloudClient::printerList(PrinterFilter const*) { SKYREST_PENDING(PrinterList); }
void CloudClient::addPrinter(char const*) { SKYREST_PENDING(AddPrinter); }
void CloudClient::delPrinter(unsigned int) { SKYREST_PENDING(DelPrinter); }
void CloudClient::renamePrinter(unsigned int, char const*) { SKYREST_PENDING(RenamePrinter); }
void CloudClient::printerDetail(unsigned int) { SKYREST_PENDING(PrinterDetail); }
void CloudClient::printerStatus(unsigned int, char const*) { SKYREST_PENDING(PrinterStatus); }
void CloudClient::printerTool(unsigned int, unsigned int, unsigned int) { SKYREST_PENDING(PrinterTool); }
void CloudClient::remotePrint(unsigned int, unsigned long) { SKYREST_PENDING(RemotePrint); }
void CloudClient::contrlPrinter(unsigned int, unsigned int, unsigned int, char const*, int, char const*, int,
                                AmsBoxMapping*, unsigned int, bool) {
  SKYREST_PENDING(ControlPrinter);
}
void CloudClient::PrintOptions() { SKYREST_PENDING(PrintOptions); }
void CloudClient::DeviceSave(char const*) { SKYREST_PENDING(DeviceSave); }
