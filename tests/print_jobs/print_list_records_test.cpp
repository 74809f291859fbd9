// Reading the print-task list and the print history, and the host's copies of their entries.
#include "record_fixtures.h"

#include <skyrest/detail/records/print_job_lists.h>

#include <gtest/gtest.h>

using printjobtest::keptListAndWritten;
using printjobtest::normalised;
using printjobtest::reply;
using Tasks = std::vector<PrintTaskResponse>;
using History = std::vector<PrintHistoryResponse>;

// The lists are read, copied entry by entry with the host's functions and compared with the
// normalised fixture, so a member that the copy misses would show as a difference.
TEST(PrintListRecords, FullEntriesSurviveTheHostCopy) {
  EXPECT_EQ(keptListAndWritten(printjobtest::kPrintTasks, cloudCopyPrintTaskResponse, cloudFreePrintTaskResponse),
            normalised(printjobtest::kPrintTasks));
  EXPECT_EQ(keptListAndWritten(printjobtest::kPrintHistory, cloudCopyPrintHistoryResponse,
                               cloudFreePrintHistoryResponse),
            normalised(printjobtest::kPrintHistory));
}

TEST(PrintListRecords, TaskMembersOfTheWrongKindOrRangeReadZero) {
  LoadedReply<Tasks> r(reply(R"([
      {"id":null,"task_id":2,"TaskID":3,"progress":55.5,"pause":-1,"create_time":5000000000,"end_time":"12",
       "reason":"too hot","model":"VX","estimate":3600.0,"img":5,"material":null,"localtask":["x"],
       "source":"s","Key":"k"},
      "not an object",
      {"progress":55.0,"end_time":4294967295,"gcode_name":""}])"));
  // The text between the two objects still takes a place in the list, as an all-zero entry, so the
  // count matches the array's length.
  ASSERT_EQ(r.data().size(), 3u);
  auto const& t = r.data()[0];
  EXPECT_EQ(t.id, 0u);
  EXPECT_EQ(t.taskid, 0u);  // only taskid fills taskid
  EXPECT_EQ(t.progress, 0u);
  EXPECT_EQ(t.pause, 0u);
  // Times in this list are unsigned 32-bit values: 5000000000 is too large and reads 0, while
  // 4294967295 in the third entry is the largest that fits.
  EXPECT_EQ(t.create_time, 0u);
  EXPECT_EQ(t.end_time, 0u);
  EXPECT_EQ(t.reason, 0u);  // a number in this list
  EXPECT_EQ(t.model, 0u);
  // 3600.0 has a whole value and is taken, unlike the progress of 55.5 above.
  EXPECT_EQ(t.estimate, 3600u);
  EXPECT_EQ(t.img, nullptr);
  EXPECT_EQ(t.material, nullptr);
  EXPECT_EQ(t.localtask, nullptr);
  EXPECT_STREQ(t.source, "s");
  EXPECT_EQ(t.key, nullptr);
  EXPECT_EQ(r.data()[1].id, 0u);
  EXPECT_EQ(r.data()[1].img, nullptr);
  EXPECT_EQ(r.data()[2].progress, 55u);
  EXPECT_EQ(r.data()[2].end_time, 4294967295u);
  EXPECT_STREQ(r.data()[2].gcode_name, "");  // empty, not null, until the host copies it
}

TEST(PrintListRecords, HistoryMembersOfTheWrongKindOrRangeReadZero) {
  LoadedReply<History> r(reply(R"([
      {"printerid":1,"printer_id":2,"id":-1,"taskid":3,"print_status":-1,"create_time":9223372036854775808,
       "end_time":1700000000.0,"reason":404,"printer_name":"P","gcode_name":{},"img":"i"},
      {"printerID":7.0,"print_status":2147483648,"create_time":-5,"end_time":"now"}])"));
  ASSERT_EQ(r.data().size(), 2u);
  auto const& h = r.data()[0];
  EXPECT_EQ(h.printerID, 0u);  // the key is printerID exactly
  EXPECT_EQ(h.id, 0u);
  EXPECT_EQ(h.task_id, 0u);  // task_id here, taskid in the task list
  EXPECT_EQ(h.print_status, -1);
  // 9223372036854775808 is 2^63, one more than a signed 64-bit time can hold, so it reads 0
  // instead of wrapping to a negative time.
  EXPECT_EQ(h.create_time, 0);
  EXPECT_EQ(h.end_time, 1700000000);
  EXPECT_EQ(h.reason, nullptr);  // a text in this list
  EXPECT_STREQ(h.printer_name, "P");
  EXPECT_EQ(h.gcode_name, nullptr);
  EXPECT_STREQ(h.img, "i");
  auto const& second = r.data()[1];
  EXPECT_EQ(second.printerID, 7u);
  // 2147483648 is one above the signed 32-bit maximum, so the status reads 0.
  EXPECT_EQ(second.print_status, 0);
  // Negative times are in range for a signed member and are kept.
  EXPECT_EQ(second.create_time, -5);
  EXPECT_EQ(second.end_time, 0);
}

// A list that cannot be read is no error: the reply keeps its code and paging, and the entries are
// simply empty.
TEST(PrintListRecords, ListsOfOtherShapesAreEmptyWithTheirPaging) {
  for (char const* data : {R"(,"data":[])", "", R"(,"data":null)", R"(,"data":{"id":1})", R"(,"data":"x")"}) {
    SCOPED_TRACE(data);
    LoadedReply<History> r(std::string(R"({"code":1,"pageData":{"page":3,"page_count":-1,"total":2})") + data + "}");
    EXPECT_EQ(r.reply.code, 1);
    EXPECT_TRUE(r.data().empty());
    EXPECT_EQ(r.reply.pageData.page, 3);
    // The paging is still signed at this stage, so -1 is kept; it turns unsigned only when handed
    // to the host's callback.
    EXPECT_EQ(r.reply.pageData.page_count, -1);
  }
}

TEST(PrintListRecords, CopiesOfEntriesWithoutTextsReleaseSafely) {
  PrintTaskResponse task{};
  task.id = 4;
  // With each text null there is nothing to duplicate, so the copy must leave the pointers null
  // and the numbers as they were.
  cloudCopyPrintTaskResponse(&task);
  EXPECT_EQ(task.id, 4u);
  EXPECT_EQ(task.img, nullptr);
  cloudFreePrintTaskResponse(&task);
  cloudFreePrintTaskResponse(&task);  // a second release finds nothing left
  PrintHistoryResponse entry{};
  cloudCopyPrintHistoryResponse(&entry);
  cloudFreePrintHistoryResponse(&entry);
  EXPECT_EQ(entry.reason, nullptr);
}
