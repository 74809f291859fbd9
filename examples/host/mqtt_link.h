#pragma once
// One MQTT connection of the host over libmosquitto with mutual TLS. The kit owns no MQTT
// connection: the host makes them and feeds what arrives to the libraries.

#include "waiting.h"

#include <functional>
#include <string>

struct mosquitto;
struct mosquitto_message;

struct TlsFiles {
  std::string caFile;
  std::string certFile;
  std::string keyFile;
};

class MqttLink {
 public:
  // Called on libmosquitto's network thread for every message.
  using OnMessage = std::function<void(std::string const& topic, char const* payload, int length)>;

  MqttLink(std::string const& clientId, TlsFiles const& tls, OnMessage onMessage = {});
  ~MqttLink();
  MqttLink(MqttLink const&) = delete;
  MqttLink& operator=(MqttLink const&) = delete;

  // Empty on success, else why it failed.
  std::string connect(int port, std::string const& user, std::string const& password);
  std::string subscribe(std::string const& filter);
  std::string publish(std::string const& topic, char const* payload, std::size_t length);
  // Stops the network thread: no message callback runs after this returns.
  void disconnect();

 private:
  static void onConnect(mosquitto*, void* self, int rc);
  static void onSubscribe(mosquitto*, void* self, int, int, int const*);
  static void onMessage(mosquitto*, void* self, mosquitto_message const* message);

  mosquitto* handle_ = nullptr;
  OnMessage onMessage_;
  Waiting waiting_;
  int connectResult_ = -1;  // -1 until the broker answered
  int subscriptions_ = 0;
  bool running_ = false;
  std::string tlsError_;
};

// libmosquitto's process-wide set-up, for the life of the object.
class MqttLibrary {
 public:
  MqttLibrary();
  ~MqttLibrary();
};
