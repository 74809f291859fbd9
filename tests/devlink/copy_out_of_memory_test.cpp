// A host copy that runs out of memory part-way: whatever could not be copied is left null or
// empty in the copy, never still pointing into the original, so releasing both (as a host does)
// frees every block once. Array blocks come from operator new[], which this test makes fail on
// demand; a shared block shows as a double free under AddressSanitizer.
#include <devlink/copy.h>
#include "support/counted_arrays.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace {

using namespace devlink::FDM::Report;

// One box of two slots, each slot with a colour group.
MultiBoxInfoResponse make_box() {
  MultiBoxInfoResponse r{};
  r.taskid = ::strdup("task");
  r.multi_color_box.count = 1;
  r.multi_color_box.data = new detail::multiColorBox[1]();
  auto& box = r.multi_color_box.data[0];
  box.task_id = ::strdup("box");
  box.slots.count = 2;
  box.slots.data = new detail::Slots[2]();
  for (auto& slot : {&box.slots.data[0], &box.slots.data[1]}) {
    slot->sku = ::strdup("sku");
    slot->color_group.count = 1;
    slot->color_group.data = new signed char[1][4]{{1, 2, 3, 4}};
  }
  return r;
}

TEST(CopyOutOfMemory, EachFailedBlockLeavesItsArrayEmptyAndNothingShared) {
  // The copy makes 1 box block, 1 slot block and 2 colour-group blocks; fail each in turn.
  for (long allowed = 0; allowed < 4; ++allowed) {
    MultiBoxInfoResponse original = make_box();
    MultiBoxInfoResponse copy;
    std::memcpy(static_cast<void*>(&copy), &original, sizeof copy);
    {
      counted_arrays::Limit limit(allowed);
      DepCopy_MultiBoxInfoResponse(&copy);
    }
    EXPECT_NE(copy.taskid, original.taskid) << allowed;
    if (allowed == 0) {
      EXPECT_EQ(copy.multi_color_box.data, nullptr);
      EXPECT_EQ(copy.multi_color_box.count, 0u);
    } else {
      ASSERT_NE(copy.multi_color_box.data, original.multi_color_box.data) << allowed;
      auto const& box = copy.multi_color_box.data[0];
      EXPECT_NE(box.slots.data, original.multi_color_box.data[0].slots.data) << allowed;
      if (allowed == 1) EXPECT_EQ(box.slots.count, 0u);
      if (allowed == 2) EXPECT_EQ(box.slots.data[0].color_group.data, nullptr);
    }
    DepFree_MultiBoxInfoResponse(&original);
    DepFree_MultiBoxInfoResponse(&copy);
  }
}

}  // namespace
