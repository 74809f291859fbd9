// The host's deep copies of records it keeps, all generated from the record descriptions.
#include <devlink/copy.h>
#include <devlink/detail/record_memory.h>

namespace {

// The record is changed in place and null is ignored. Being noexcept, it ends the process if
// deep_copy throws.
template <typename T>
void copy_record(T* record) noexcept {
  if (record) devlink::detail::deep_copy(*record);
}

template <typename T>
void free_record(T* record) noexcept {
  if (record) devlink::detail::release(*record);
}

}  // namespace

// Defines the copy and free functions of one record: Record is pasted into both names, Type is the
// parameter type.
#define DEVLINK_DEFINE_COPY_PAIR(Record, Type)                 \
  void DepCopy_##Record(Type* record) { copy_record(record); } \
  void DepFree_##Record(Type* record) { free_record(record); }

extern "C" {
// The list expands inside extern "C" to give the functions C linkage; the templates they call have
// to stay outside the block.
DEVLINK_COPIED_RECORDS(DEVLINK_DEFINE_COPY_PAIR)
}  // extern "C"

#undef DEVLINK_DEFINE_COPY_PAIR

template <typename Element>
void DepCopy_(vl::json::ArrayWrapper<Element>& array) {
  devlink::detail::deep_copy(array);
}

template <typename Element>
void DepFree_(vl::json::ArrayWrapper<Element>& array) {
  devlink::detail::release(array);
}

// The template bodies are in this source file, so other files can link only to the element types
// instantiated here; a new one needs its own pair of lines.
template void DepCopy_(vl::json::ArrayWrapper<devlink::FDM::Report::detail::Slots>&);
template void DepFree_(vl::json::ArrayWrapper<devlink::FDM::Report::detail::Slots>&);
template void DepCopy_(vl::json::ArrayWrapper<devlink::FDM::Report::detail::multiColorBox>&);
template void DepFree_(vl::json::ArrayWrapper<devlink::FDM::Report::detail::multiColorBox>&);
