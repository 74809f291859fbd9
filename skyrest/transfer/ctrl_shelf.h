#pragma once
// Transfer handles whose last hold has gone, kept as empty shells while the client that made
// them lives: the host may call release a second time, and that call must still find an object
// that ignores it. The transfer state itself is freed with the last hold; a shell is a few words.

#include <mutex>
#include <vector>

class Ctrl;

namespace skyrest::http {

class CtrlShelf {
 public:
  CtrlShelf() = default;
  CtrlShelf(CtrlShelf const&) = delete;
  CtrlShelf& operator=(CtrlShelf const&) = delete;
  ~CtrlShelf();

  // Keeps the shell until close; false once closed, and the caller frees it at once.
  bool keep(Ctrl* shell);
  // The client goes: the kept shells are freed, later ones are no longer kept.
  void close();

 private:
  std::mutex mutex_;
  bool open_ = true;
  std::vector<Ctrl*> shells_;
};

}  // namespace skyrest::http
