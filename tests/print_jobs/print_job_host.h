#pragma once
// A host that keeps the print-job records it is given, as a host must: copied during the call
// with their cloudCopy function, released with cloudFree when the host goes.

#include "service/cloud_fixture.h"

#include <skyrest/records/print_job_details.h>
#include <skyrest/records/print_job_lists.h>
#include <skyrest/records/print_job_project.h>

SERVICETEST_COPY(PrintTaskResponse)
SERVICETEST_COPY(PrintHistoryResponse)
SERVICETEST_COPY(PrintProjectDetailResponse)
SERVICETEST_COPY(ProjectInfoResponse)
SERVICETEST_COPY(GCodeInfoResponse)
SERVICETEST_COPY(ModelInfoResponse)

namespace printjobtest {

using servicetest::Kept;
using servicetest::Paging;

class PrintJobHost : public servicetest::Host {
 public:
  ~PrintJobHost() {
    release(tasks);
    release(history);
    release(details);
    release(projects);
    release(slices);
    release(models);
  }

  void event(PrintTaskResponse const* r, unsigned int n, unsigned int page, unsigned int pageCount,
             unsigned int total) override {
    keep(tasks, r, n, 0, Paging{page, pageCount, total});
  }
  void event(PrintHistoryResponse const* r, unsigned int n, unsigned int page, unsigned int pageCount,
             unsigned int total) override {
    keep(history, r, n, 0, Paging{page, pageCount, total});
  }
  void event(PrintProjectDetailResponse const* r) override { keep(details, r, 1); }
  void event(ProjectInfoResponse const* r) override {
    if (onProject) onProject(*r);
    keep(projects, r, 1);
  }
  void event(GCodeInfoResponse const* r) override { keep(slices, r, 1); }
  void event(ModelInfoResponse const* r) override { keep(models, r, 1); }
  using Host::event;

  Kept<PrintTaskResponse> tasks;
  Kept<PrintHistoryResponse> history;
  Kept<PrintProjectDetailResponse> details;
  Kept<ProjectInfoResponse> projects;
  Kept<GCodeInfoResponse> slices;
  Kept<ModelInfoResponse> models;
  // Runs inside the callback, on the delivering thread, before the record is kept.
  std::function<void(ProjectInfoResponse const&)> onProject;
};

using PrintJobTest = servicetest::CloudTestOf<PrintJobHost>;

}  // namespace printjobtest
