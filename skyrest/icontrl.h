#pragma once
// The host's handle on one running upload or download.

class IContrl {
 public:
  virtual bool stop() = 0;
  virtual bool pause() = 0;
  virtual bool resume() = 0;
  virtual void release() = 0;

 protected:
  ~IContrl() = default;
};
