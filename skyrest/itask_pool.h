#pragma once
// The task queue a client runs its requests on. The host may pass its own implementation.

#include <functional>

class ITaskPool {
 public:
  // True when the job was accepted; false once the pool has been told to stop.
  virtual bool enqueue(std::function<void()> const& job) = 0;
  // Ends the pool and frees the object.
  virtual void release() = 0;
  // Drops the queued jobs and waits until the workers have ended. Never from a worker.
  virtual void joinAll() = 0;

 protected:
  // Objects behind this interface are ended with release(), never deleted through it.
  ~ITaskPool() = default;
};
