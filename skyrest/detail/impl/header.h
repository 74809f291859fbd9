#pragma once
// Header fields as a list of name/value pairs, names ordered byte by byte, values of one name
// in the order they were added.

#include <skyrest/export.h>
#include <skyrest/iheader.h>

#include <map>
#include <string>

class SKYREST_API Header final : public IHeader {
 public:
  Header();
  ~Header();

  bool set(const char* name, const char* value) override;
  bool append(const char* name, const char* value) override;
  const char* serialize(const char* name) override;
  std::uint32_t size() const override;
  const char* names() override;
  void release() override;

  std::multimap<std::string, std::string> const& entries() const { return entries_; }

 private:
  std::string namesBlock_;
  std::string joined_;
  std::multimap<std::string, std::string> entries_;
};
