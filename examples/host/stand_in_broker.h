#pragma once
// A mosquitto broker on 127.0.0.1 that plays the cloud's MQTT service: a TLS listener that
// demands a client certificate issued by the CA libskypush hands out, and a password file
// holding exactly the accounts the run gives it.

#include "mqtt_link.h"

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

class StandInBroker {
 public:
  // caKey signs the broker's certificate: the key of the CA the slicer's material chains to.
  StandInBroker(std::filesystem::path dir, std::string caKey);
  ~StandInBroker();
  StandInBroker(StandInBroker const&) = delete;
  StandInBroker& operator=(StandInBroker const&) = delete;

  // Empty on success, else why it did not start.
  std::string start(TlsFiles const& slicerTls, std::vector<std::pair<std::string, std::string>> const& accounts);
  int port() const { return port_; }

 private:
  std::filesystem::path dir_;
  std::string caKey_;
  int port_ = -1;
  pid_t pid_ = -1;
};
