/*
 * Turns libmosquitto's asynchronous callbacks into calls that wait and return an error text, empty
 * on success. The constructor prepares the handle and TLS, connect starts the network thread, and
 * subscribe and publish need a connect that succeeded. The callbacks run on that thread and store
 * their results under waiting_, where the calling thread waits for them. An MqttLibrary has to
 * outlive the links.
 */
#include "mqtt_link.h"

#include <mosquitto.h>

MqttLibrary::MqttLibrary() { mosquitto_lib_init(); }
MqttLibrary::~MqttLibrary() { mosquitto_lib_cleanup(); }

// A constructor failure is not thrown: a null handle or the text in tlsError_ makes connect fail
// later.
MqttLink::MqttLink(std::string const& clientId, TlsFiles const& tls, OnMessage onMessage)
    : onMessage_(std::move(onMessage)) {
  // The library hands this pointer back to each callback as self, so the object must stay at its
  // address while the handle lives.
  handle_ = mosquitto_new(clientId.c_str(), true, this);
  if (handle_ == nullptr) return;
  int const rc = mosquitto_tls_set(handle_, tls.caFile.c_str(), nullptr, tls.certFile.c_str(),
                                   tls.keyFile.c_str(), nullptr);
  if (rc != MOSQ_ERR_SUCCESS) tlsError_ = std::string("TLS set-up: ") + mosquitto_strerror(rc);
  mosquitto_connect_callback_set(handle_, &MqttLink::onConnect);
  mosquitto_subscribe_callback_set(handle_, &MqttLink::onSubscribe);
  mosquitto_message_callback_set(handle_, &MqttLink::onMessage);
}

// The network thread has to end before the handle it uses is destroyed.
MqttLink::~MqttLink() {
  disconnect();
  if (handle_ != nullptr) mosquitto_destroy(handle_);
}

std::string MqttLink::connect(int port, std::string const& user, std::string const& password) {
  if (handle_ == nullptr) return "no MQTT client";
  if (!tlsError_.empty()) return tlsError_;
  if (int const rc = mosquitto_username_pw_set(handle_, user.c_str(), password.c_str()); rc != MOSQ_ERR_SUCCESS)
    return std::string("user name: ") + mosquitto_strerror(rc);
  // Success here does not yet mean that the broker accepted the login; its answer reaches
  // onConnect once the network thread runs.
  if (int const rc = mosquitto_connect(handle_, "127.0.0.1", port, 30); rc != MOSQ_ERR_SUCCESS)
    return std::string("connect: ") + mosquitto_strerror(rc);
  // A refused connection must show, not be retried quietly.
  mosquitto_reconnect_delay_set(handle_, 60, 60, false);
  if (int const rc = mosquitto_loop_start(handle_); rc != MOSQ_ERR_SUCCESS)
    return std::string("network thread: ") + mosquitto_strerror(rc);
  // Set before the wait, so that disconnect also stops the thread after a time-out or a refusal.
  running_ = true;
  if (!waiting_.waitFor([&] { return connectResult_ >= 0; })) return "the broker did not answer";
  int const result = waiting_.read([&] { return connectResult_; });
  return result == 0 ? std::string() : std::string("refused: ") + mosquitto_connack_string(result);
}

std::string MqttLink::subscribe(std::string const& filter) {
  // Read before the request, because the acknowledgement can arrive before mosquitto_subscribe
  // returns. With 1 before, the wait ends at 2. The count does not tell filters apart, so
  // subscribe from one thread at a time.
  int const before = waiting_.read([&] { return subscriptions_; });
  if (int const rc = mosquitto_subscribe(handle_, nullptr, filter.c_str(), 1); rc != MOSQ_ERR_SUCCESS)
    return std::string("subscribe: ") + mosquitto_strerror(rc);
  if (!waiting_.waitFor([&] { return subscriptions_ > before; })) return "the subscription was not acknowledged";
  return {};
}

// Success means the library took the message, not that the broker acknowledged it.
std::string MqttLink::publish(std::string const& topic, char const* payload, std::size_t length) {
  int const rc = mosquitto_publish(handle_, nullptr, topic.c_str(), static_cast<int>(length), payload, 1, false);
  return rc == MOSQ_ERR_SUCCESS ? std::string() : std::string("publish: ") + mosquitto_strerror(rc);
}

void MqttLink::disconnect() {
  if (!running_) return;
  // After the disconnect the network thread ends on its own; cancelling it instead could leave
  // one of libmosquitto's mutexes locked.
  mosquitto_disconnect(handle_);
  // Without force this joins the thread, so no callback is running once it returns.
  mosquitto_loop_stop(handle_, false);
  running_ = false;
}

void MqttLink::onConnect(mosquitto*, void* self, int rc) {
  auto* link = static_cast<MqttLink*>(self);
  link->waiting_.update([&] { link->connectResult_ = rc; });
}

void MqttLink::onSubscribe(mosquitto*, void* self, int, int, int const*) {
  auto* link = static_cast<MqttLink*>(self);
  link->waiting_.update([&] { ++link->subscriptions_; });
}

void MqttLink::onMessage(mosquitto*, void* self, mosquitto_message const* message) {
  auto* link = static_cast<MqttLink*>(self);
  if (!link->onMessage_ || message == nullptr || message->topic == nullptr) return;
  // Nothing may be thrown back into the C library; a message that upsets the host is dropped.
  try {
    link->onMessage_(message->topic, static_cast<char const*>(message->payload), message->payloadlen);
  } catch (...) {
  }
}
