#pragma once
// Per-client settings the host reaches through ICloudClient::config().

class BaseConfig {
 public:
  // Texts holding CR, LF or NUL bytes are refused and leave the setting as it was.
  virtual void setLanguage(const char* language) = 0;
  // Stored lower-cased.
  virtual void setDevice(const char* device) = 0;
  virtual const char* device() const = 0;
  virtual const char* pcid() const = 0;
  virtual void setPCID(const char* pcid) = 0;
  // A null token empties it; length 0 takes the whole NUL-terminated text.
  virtual void updateToken(const char* token, unsigned long length) = 0;
  // Null while no token is held; valid until the token next changes.
  virtual const char* getToken() const = 0;

 protected:
  ~BaseConfig() = default;
};
