/*
 * Delivers results from the library to the host through one overloaded name, event, so the
 * argument types pick the method. A single record comes as a lone pointer, a list adds its count,
 * and a paged list passes count, page, pageCount and total in that order. EventHandler leaves each
 * overload pure and EmptyEventHandler gives each an empty body, so a host can derive from the
 * second and write just the ones it needs. Since calls overlap, state that several overrides touch
 * needs the host's own lock.
 */
#pragma once
// The host's callback interface. Records live only during the call; a count means the pointer
// addresses the first of count records; page values come from the reply's paging data.
// Calls arrive on pool threads, several at once.

#include <skyrest/cloud_event.h>
#include <skyrest/records/forward.h>

class EventHandler {
 public:
  // The declaration order sets the slots of the virtual table. Moving or inserting an overload
  // makes a host built against the old order receive calls in the wrong method, so library and
  // hosts must then be rebuilt together.
  virtual void event(CloudEvent const* event) = 0;
  virtual void event(UserInfoResponse const* record) = 0;
  virtual void event(RegionResponse const* record) = 0;
  virtual void event(LoginResponse const* record) = 0;
  virtual void event(GetExternalShelvesResponse const* record) = 0;
  virtual void event(PrinterResponse const* records, unsigned int count) = 0;
  virtual void event(MaterialResponse const* records, unsigned int count) = 0;
  virtual void event(CountryResponse const* records, unsigned int count) = 0;
  // Loop to count, not to total: only count records lie behind the pointer. The four numbers share
  // one type, so the compiler accepts them in a wrong order without a word.
  virtual void event(FileInfoResponse const* records, unsigned int count, unsigned int page,
                     unsigned int pageCount, unsigned int total) = 0;
  virtual void event(PrintHistoryResponse const* records, unsigned int count, unsigned int page,
                     unsigned int pageCount, unsigned int total) = 0;
  virtual void event(PrintProjectDetailResponse const* record) = 0;
  virtual void event(ProjectInfoResponse const* record) = 0;
  virtual void event(ModelInfoResponse const* record) = 0;
  virtual void event(GCodeInfoResponse const* record) = 0;
  virtual void event(ProgressResponse const* record) = 0;
  virtual void event(AddPrinterResponse const* record) = 0;
  virtual void event(PrinterDetailResponse const* record) = 0;
  virtual void event(MessageCountResponse const* records, unsigned int count) = 0;
  virtual void event(MessageListResponse const* records, unsigned int count, unsigned int page,
                     unsigned int pageCount, unsigned int total) = 0;
  virtual void event(PrintTaskResponse const* records, unsigned int count, unsigned int page,
                     unsigned int pageCount, unsigned int total) = 0;
  virtual void event(TokenResponse const* record) = 0;
  virtual void event(ReasonResponse const* records, unsigned int count) = 0;
  virtual void event(PrinterStatusResponse const* records, unsigned int count) = 0;
  virtual void event(SlicerConfigResponse const* record) = 0;
  // Differs from the overload above by the count alone, so a host that wants both forms must
  // override both.
  virtual void event(SlicerConfigResponse const* records, unsigned int count) = 0;
  // The last number is a signed id, not a page: this list is not paged.
  virtual void event(MultiBoxInfoResponse const* records, unsigned int count, int id) = 0;
  virtual void event(AccessTokenResponse const* record) = 0;
  virtual void event(PrintOptionsResponse const* records, unsigned int count) = 0;
  virtual void event(EngineVersion const* record) = 0;
  virtual void event(UpdateResponse const* record) = 0;
  virtual void event(TaskListResponse const* records, unsigned int count, unsigned int page,
                     unsigned int pageCount, unsigned int total) = 0;
  virtual void event(SlicerFileInfoResponse const* record) = 0;
  virtual void event(SendFileToPrintersResponse const* record) = 0;
  virtual void event(PrinterToolResponse const* record) = 0;

 protected:
  // Protected and not virtual, so nobody can delete a handler through an EventHandler pointer. The
  // host owns its handler and must destroy it through the handler's own type.
  ~EventHandler() = default;
};

// A handler that ignores everything; hosts derive from it to override a few overloads.
class EmptyEventHandler : public EventHandler {
 public:
  // Overriding one overload in a derived class hides the others from calls made on that class by
  // name, unless it says "using EmptyEventHandler::event;". Calls through an EventHandler pointer
  // are not affected.
  void event(CloudEvent const*) override {}
  void event(UserInfoResponse const*) override {}
  void event(RegionResponse const*) override {}
  void event(LoginResponse const*) override {}
  void event(GetExternalShelvesResponse const*) override {}
  void event(PrinterResponse const*, unsigned int) override {}
  void event(MaterialResponse const*, unsigned int) override {}
  void event(CountryResponse const*, unsigned int) override {}
  void event(FileInfoResponse const*, unsigned int, unsigned int, unsigned int, unsigned int) override {}
  void event(PrintHistoryResponse const*, unsigned int, unsigned int, unsigned int, unsigned int) override {}
  void event(PrintProjectDetailResponse const*) override {}
  void event(ProjectInfoResponse const*) override {}
  void event(ModelInfoResponse const*) override {}
  void event(GCodeInfoResponse const*) override {}
  void event(ProgressResponse const*) override {}
  void event(AddPrinterResponse const*) override {}
  void event(PrinterDetailResponse const*) override {}
  void event(MessageCountResponse const*, unsigned int) override {}
  void event(MessageListResponse const*, unsigned int, unsigned int, unsigned int, unsigned int) override {}
  void event(PrintTaskResponse const*, unsigned int, unsigned int, unsigned int, unsigned int) override {}
  void event(TokenResponse const*) override {}
  void event(ReasonResponse const*, unsigned int) override {}
  void event(PrinterStatusResponse const*, unsigned int) override {}
  void event(SlicerConfigResponse const*) override {}
  void event(SlicerConfigResponse const*, unsigned int) override {}
  void event(MultiBoxInfoResponse const*, unsigned int, int) override {}
  void event(AccessTokenResponse const*) override {}
  void event(PrintOptionsResponse const*, unsigned int) override {}
  void event(EngineVersion const*) override {}
  void event(UpdateResponse const*) override {}
  void event(TaskListResponse const*, unsigned int, unsigned int, unsigned int, unsigned int) override {}
  void event(SlicerFileInfoResponse const*) override {}
  void event(SendFileToPrintersResponse const*) override {}
  // A new pure overload in EventHandler needs its empty twin here, or hosts deriving from this
  // class become abstract and stop compiling.
  void event(PrinterToolResponse const*) override {}
};
