#pragma once
// The steps of one run of the example host, in the order main() calls them. Each step writes
// its own transcript line and returns false when the steps after it cannot go on.

#include "cloud_host.h"
#include "printer_host.h"
#include "push_host.h"
#include "transcript.h"

#include <skyrest/cloud_api.h>

#include <filesystem>
#include <string>
#include <vector>

namespace standin {
class StandInCloud;
}
class MachineMqttProtocol;
namespace Velmorin::SkyPush {
class HandlerRouter;
}

// What the steps share: the stand-ins, the libraries' objects and the host's handlers.
struct Run {
  Transcript& transcript;
  std::filesystem::path dir;  // the run's scratch folder
  standin::StandInCloud& cloud;
  std::string cloudUrl;       // base URL of the stand-in cloud the client is pointed at

  ProgressBar progress{transcript};
  CloudHost cloudHost{progress};
  PushHost pushHost;
  PrinterHost printerHost;

  ITaskPool* pool = nullptr;
  ICloudClient* client = nullptr;
  Velmorin::SkyPush::HandlerRouter* cloudRouter = nullptr;
  MachineMqttProtocol* printerRouter = nullptr;

  std::string userId;       // of the logged-in user
  std::string downloadUrl;  // of the uploaded file, for the printer's print job
  std::string fileMd5;
  long fileSize = 0;
  int cloudFileId = 0;      // of the uploaded file in the cloud file space; 0 until uploaded

  // Credentials the stand-ins hand out; the transfer trace must show none of them.
  std::vector<std::string> secrets;
};

// Reports the order in which the process loaded the libraries.
void checkLoadOrder(Run& run);
// The stand-in cloud's routes for the steps of cloud_steps.cpp; the later steps add their own.
void scriptCloud(Run& run);
bool configure(Run& run);
bool login(Run& run);
void referenceData(Run& run);
void transfers(Run& run);
// The uploaded file in the cloud file space: listed and renamed, later removed.
void cloudFiles(Run& run);
void removeCloudFile(Run& run);
// The user's printers: the list, one printer's detail and a remote print of the uploaded file.
void printers(Run& run);
void messageCount(Run& run);
void mqtt(Run& run);
void discovery(Run& run);
void shutDown(Run& run);
