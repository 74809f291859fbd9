#pragma once
// The library's event: the head, plus named text values made on first use.

#include <skyrest/cloud_event.h>
#include <skyrest/export.h>

#include <map>
#include <memory>
#include <string>

class SKYREST_API Event : public CloudEvent {
 public:
  Event();
  ~Event() override;
  Event(Event const&) = delete;
  Event& operator=(Event const&) = delete;

  const char* GetValue(const char* key) const override;
  int KeyCount() const override;
  char* Keys() const override;
  void SetValue(const char* key, const char* value) override;

 private:
  std::unique_ptr<std::map<std::string, std::string>> values_;
};
