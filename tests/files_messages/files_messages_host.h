#pragma once
// The host of the cloud file and message-centre calls: it keeps the file list, the message
// counts and the message list the way a host must, with their cloudCopy functions.

#include "service/cloud_fixture.h"

#include <skyrest/records/cloud_files.h>
#include <skyrest/records/messages.h>

SERVICETEST_COPY(FileInfoResponse)
SERVICETEST_COPY(MessageCountResponse)
SERVICETEST_COPY(MessageListResponse)

namespace filesmessages {

class Host : public servicetest::Host {
 public:
  ~Host() {
    release(files);
    release(counts);
    release(messages);
  }

  using servicetest::Host::event;
  void event(FileInfoResponse const* r, unsigned int n, unsigned int page, unsigned int pageCount,
             unsigned int total) override {
    keep(files, r, n, 0, servicetest::Paging{page, pageCount, total});
  }
  void event(MessageCountResponse const* r, unsigned int n) override { keep(counts, r, n); }
  void event(MessageListResponse const* r, unsigned int n, unsigned int page, unsigned int pageCount,
             unsigned int total) override {
    keep(messages, r, n, 0, servicetest::Paging{page, pageCount, total});
  }

  servicetest::Kept<FileInfoResponse> files;
  servicetest::Kept<MessageCountResponse> counts;
  servicetest::Kept<MessageListResponse> messages;
};

using CloudTest = servicetest::CloudTestOf<Host>;

}  // namespace filesmessages
