#pragma once
// Records the host keeps past the handler's call. Each one is copied as plain memory inside the
// call and handed to the record's cloudCopy function, which gives the copy texts and arrays of
// its own; the matching cloudFree releases them once, when the keeper goes.

#include <vector>

// The paging values of a paged list delivery, as the reply gave them.
struct Paging {
  unsigned int page = 0;
  unsigned int pageCount = 0;
  unsigned int total = 0;
};

template <typename RecordType, void (*Copy)(RecordType*), void (*Free)(RecordType*)>
class KeptRecords {
 public:
  using Record = RecordType;

  KeptRecords() = default;
  ~KeptRecords() {
    for (auto& record : records_) Free(&record);
  }
  KeptRecords(KeptRecords const&) = delete;
  KeptRecords& operator=(KeptRecords const&) = delete;

  // The host's own copies of count records; made inside the handler's call, then given to add.
  static std::vector<Record> copy(Record const* records, unsigned int count) {
    std::vector<Record> copies;
    for (unsigned int i = 0; records != nullptr && i < count; ++i) {
      copies.push_back(records[i]);
      Copy(&copies.back());
    }
    return copies;
  }

  // Takes over the copies of one delivery; an empty one counts as arrived too.
  void add(std::vector<Record> const& copies, Paging paging = {}) {
    records_.insert(records_.end(), copies.begin(), copies.end());
    paging_ = paging;
    arrived_ = true;
  }

  bool arrived() const { return arrived_; }
  std::vector<Record> const& records() const { return records_; }
  Paging paging() const { return paging_; }

 private:
  std::vector<Record> records_;
  Paging paging_;
  bool arrived_ = false;
};
