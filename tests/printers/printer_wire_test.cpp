// The printer requests exactly as the stand-in cloud received them: method, target with query,
// content type and body. Every argument has a value of its own, so a swap shows.
#include "printer_host.h"

#include <cctype>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using printertest::PrinterCloudTest;
using servicetest::kForm;
using servicetest::kJson;
using servicetest::WireCase;

namespace {

// Form values as the client escapes them: every byte but letters, digits and -._~ as %XX.
std::string escaped(std::string_view text) {
  // Taking the bytes as unsigned char keeps std::isalnum within its allowed range for bytes above
  // 127. For instance, {"a":1} becomes %7B%22a%22%3A1%7D.
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      // Room for the percent sign, two hex digits and the terminator that snprintf writes.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

// The host's records live only until the call returns: the call must have copied what it sends.
void listWithFullFilter(ICloudClient* client) {
  // All arrays, texts and the filter itself belong to this function and are freed on return, so a
  // request built later from the caller's pointers would read freed memory.
  auto ids = std::make_unique<int[]>(2);
  ids[0] = 10;
  ids[1] = 11;
  auto paint = std::make_unique<int[]>(3);
  auto ams = std::make_unique<int[]>(3);
  // Gives paint 1, 2, 3 and ams 4, 5, 6, so the two colour arrays cannot be confused in the body.
  for (int i = 0; i < 3; ++i) paint[i] = i + 1, ams[i] = i + 4;
  std::string material = "PLA";
  auto mapping = std::make_unique<AmsBoxMappingOrg[]>(2);
  mapping[0] = {15, 16, material.data(), {paint.get(), 3}, {ams.get(), 3}};
  // The second entry covers missing data: a null material is expected as JSON null, and null
  // arrays of length 0 as [].
  mapping[1] = {17, 18, nullptr, {nullptr, 0}, {nullptr, 0}};
  std::string type = "fdm";
  std::string label = "l\"b";
  auto filter = std::make_unique<PrinterFilter>(PrinterFilter{
      1, -2, 3, 4, 5, 6, 7, 8, -9, type.data(), label.data(), {ids.get(), 2}, {true, -12, 13, 14, {mapping.get(), 2}}});
  client->printerList(filter.get());
}

// Unlike the filter's mapping, the colours here are packed into one integer. The body is expected
// to hold three bytes from high to low, without the top one: 0xFF102030 gives [16,32,48] and
// 0x01000001 gives [0,0,1].
void printOrderWithMapping(ICloudClient* client) {
  std::string first = "PLA";
  std::string second = "PE\"TG";
  auto mapping = std::make_unique<AmsBoxMapping[]>(2);
  mapping[0] = {1, 2, 0xFF102030u, 0x00405060u, first.data()};
  mapping[1] = {3, -4, 0x00FFFFFFu, 0x01000001u, second.data()};
  std::string data = "{\"a\":1}";
  std::string additional = "extra";
  // The fifth argument is -1 and the seventh 0, so is_delete_file=0 in the expected body shows
  // that the seventh feeds that field. The additional text is passed as well but does not appear
  // in the form.
  client->contrlPrinter(86, 87, 1, data.c_str(), -1, additional.c_str(), 0, mapping.get(), 2, true);
}

}  // namespace

class PrinterWire : public PrinterCloudTest {};

// Each row pairs one client call with the request expected for it, and checkWire goes through the
// table. The printerStatus rows fix an order of preference: a file id of 81 is sent and the
// extension dropped, id 0 lets the extension through, and with neither the target ends in a bare
// question mark. A null name in renamePrinter leaves the field out altogether.
TEST_F(PrinterWire, EveryCallSendsItsRequest) {
  // Shared by the order rows that send this text, so their expected bodies differ only in the
  // fields under test.
  std::string const orderData = escaped("{\"a\":1}");
  // The plain JSON; the row below escapes it as one form value. The quote inside PE"TG is
  // therefore escaped twice, first for JSON and then for the form.
  std::string const mappingJson =
      R"({"use_ams":true,"ams_box_mapping":[{"paint_index":1,"ams_index":2,"paint_color":[16,32,48],)"
      R"("ams_color":[64,80,96],"material_type":"PLA"},{"paint_index":3,"ams_index":-4,)"
      R"("paint_color":[255,255,255],"ams_color":[0,0,1],"material_type":"PE\"TG"}]})";
  // Static, so the lambda in the table can name it without a capture.
  static int printers[] = {90, 91};
  // In the order rows the fifth argument is the data length. With -1 the text runs to its
  // terminator, while 3 on "a\0b-cut" sends exactly a, NUL and b, hence a%00b. Null data still
  // sends an empty data field. Order 2 drops the delete flag and the mapping even though it is
  // given 1 and true; order 1 sends the flag, and sends ams_info when there is a mapping. The
  // remotePrint id is 2 to the power 63, one above the signed 64-bit maximum, so it must be
  // written as unsigned.
  WireCase const cases[] = {
      {"printerList", listWithFullFilter, "POST", "/work/printer/getPrinters", kJson,
       R"({"page":1,"limit":-2,"is_farm":3,"query_status":4,"printer_id":5,"machine_type":6,"bulk_id":7,)"
       R"("query_project":8,"sort_by":-9,"type":"fdm","label_name":"l\"b","printer_ids":[10,11],)"
       R"("ams_info":{"use_ams":true,"padding2":-12,"padding1":13,"padding":14,"ams_box_mapping":[)"
       R"({"paint_index":15,"ams_index":16,"material_type":"PLA","paint_color":[1,2,3],"ams_color":[4,5,6]},)"
       R"({"paint_index":17,"ams_index":18,"material_type":null,"paint_color":[],"ams_color":[]}]}})"},
      {"printerList empty filter", [](ICloudClient* c) { PrinterFilter const f{}; c->printerList(&f); }, "POST",
       "/work/printer/getPrinters", kJson,
       R"({"page":0,"limit":0,"is_farm":0,"query_status":0,"printer_id":0,"machine_type":0,"bulk_id":0,)"
       R"("query_project":0,"sort_by":0,"type":null,"label_name":null,"printer_ids":[],)"
       R"("ams_info":{"use_ams":false,"padding2":0,"padding1":0,"padding":0,"ams_box_mapping":[]}})"},
      {"addPrinter", [](ICloudClient* c) { c->addPrinter("k &=\xC3\xA9"); }, "POST", "/work/work/addprinter", kForm,
       "key=k%20%26%3D%C3%A9&support_fdm=1"},
      {"delPrinter", [](ICloudClient* c) { c->delPrinter(77); }, "POST", "/work/printer/unsetprinters", kForm,
       "device_type=pcf&id=77"},
      {"renamePrinter", [](ICloudClient* c) { c->renamePrinter(78, "new name"); }, "POST", "/work/printer/info",
       kForm, "id=78&name=new%20name"},
      {"renamePrinter without name", [](ICloudClient* c) { c->renamePrinter(79, nullptr); }, "POST",
       "/work/printer/info", kForm, "id=79"},
      {"DeviceSave", [](ICloudClient* c) { c->DeviceSave("d\"\\1\n"); }, "POST", "/v2/device/save", kJson,
       R"({"device_id":"d\"\\1\n"})", false},
      {"printerDetail", [](ICloudClient* c) { c->printerDetail(80); }, "GET", "/v2/printer/info?id=80", kForm, ""},
      {"printerStatus by file", [](ICloudClient* c) { c->printerStatus(81, "gcode"); }, "GET",
       "/v2/printer/printersStatus?file_id=81", kJson, ""},
      {"printerStatus by extension", [](ICloudClient* c) { c->printerStatus(0, "a b&"); }, "GET",
       "/v2/printer/printersStatus?file_ext=a%20b%26", kJson, ""},
      {"printerStatus of everything", [](ICloudClient* c) { c->printerStatus(0, nullptr); }, "GET",
       "/v2/printer/printersStatus?", kJson, ""},
      {"printerTool", [](ICloudClient* c) { c->printerTool(82, 83, 84); }, "GET",
       "/v2/printer/tool?id=82&model_id=83&type_function_id=84", kForm, ""},
      {"PrintOptions", [](ICloudClient* c) { c->PrintOptions(); }, "GET", "/v2/device/getPrintOption?", kForm, ""},
      {"getExternalShelves", [](ICloudClient* c) { c->getExternalShelves(85); }, "POST",
       "/v2/printer/getExternalShelves", kForm, "id=85"},
      {"control order", [](ICloudClient* c) { c->contrlPrinter(86, 87, 2, "{\"a\":1}", -1, "x", 1, nullptr, 5, true); },
       "POST", "/work/operation/sendOrder", kForm, "data=" + orderData + "&order_id=2&printer_id=86&project_id=87"},
      {"print order without mapping",
       [](ICloudClient* c) { c->contrlPrinter(86, 87, 1, "{\"a\":1}", -1, nullptr, -1, nullptr, 0, true); }, "POST",
       "/work/operation/sendOrder", kForm,
       "data=" + orderData + "&is_delete_file=-1&order_id=1&printer_id=86&project_id=87"},
      {"print order with mapping", printOrderWithMapping, "POST", "/work/operation/sendOrder", kForm,
       "data=" + orderData + "&is_delete_file=0&order_id=1&printer_id=86&project_id=87&ams_info=" +
           escaped(mappingJson)},
      {"order data with a NUL", [](ICloudClient* c) { c->contrlPrinter(92, 93, 3, "a\0b-cut", 3, "", 0, nullptr, 0, false); },
       "POST", "/work/operation/sendOrder", kForm, "data=a%00b&order_id=3&printer_id=92&project_id=93"},
      {"order without data", [](ICloudClient* c) { c->contrlPrinter(94, 95, 1001, nullptr, 0, "a", 0, nullptr, 0, false); },
       "POST", "/work/operation/sendOrder", kForm, "data=&order_id=1001&printer_id=94&project_id=95"},
      {"remotePrint", [](ICloudClient* c) { c->remotePrint(88, 9223372036854775808ul); }, "POST",
       "/work/operation/sendOrder", kForm,
       "data=" + escaped(R"({"file_id":9223372036854775808,"filetype":0,"project_type":1})") +
           "&order_id=1&printer_id=88"},
      {"sendToPrinters", [](ICloudClient* c) { c->sendToPrinters(89, printers, 2); }, "POST", "/v3/printer/sendFile",
       kJson, R"({"file_id":89,"printer_ids":[90,91]})"},
      {"sendToPrinters to none", [](ICloudClient* c) { c->sendToPrinters(-89, nullptr, 0); }, "POST",
       "/v3/printer/sendFile", kJson, R"({"file_id":-89,"printer_ids":[]})"},
  };
  // The expected strings are compared with what the cloud received, so field order and spelling
  // count as much as the values.
  checkWire(cases, "tok-1");
}

// The device text goes in lower case, whatever the host set.
TEST_F(PrinterWire, DeletionNamesTheClientsDevice) {
  // The table's delPrinter row expects pcf, so setting another device here shows that the text
  // comes from the configuration. The id is the largest unsigned 32-bit value and must not turn
  // into -1.
  client->config()->updateToken("tok-1", 0);
  client->config()->setDevice("PC");
  EXPECT_EQ(sendOne([](ICloudClient* c) { c->delPrinter(4294967295u); }).body, "device_type=pc&id=4294967295");
}

// No updateToken comes before the call, unlike in the test above, and the request must still reach
// the cloud.
TEST_F(PrinterWire, DeviceSaveNeedsNoLogin) {
  auto const r = sendOne([](ICloudClient* c) { c->DeviceSave("dev-1"); });
  EXPECT_EQ(r.target, "/v2/device/save");
  EXPECT_EQ(r.body, R"({"device_id":"dev-1"})");
}
