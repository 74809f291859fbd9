/*
 * Checks the lines strace_format builds: a marker chosen by the template flag, the stack depth,
 * two spaces and the filled-in message. The depth is a shared counter that get_stack_depth moves,
 * so each test leaves it balanced for the next.
 */
#include <common/trace_format.h>

#include <gtest/gtest.h>

#include <string>

using velmorin::tracer::strace_format;

TEST(TraceFormat, EntryAndExitLinesCarryTheDepth) {
  std::string const field = "id";
  std::string const entry = strace_format<true>("field={}", field);
  // Argument 1 raises the counter and returns the new value, so one less is the depth the entry
  // line printed; argument 0 lowers it again.
  std::string const depth = std::to_string(get_stack_depth(1) - 1);
  get_stack_depth(0);
  EXPECT_EQ(entry, ">>>>>>> " + depth + "  field=id");
  EXPECT_EQ(strace_format<false>(""), "<<<<<<<< " + depth + "  ");
}

TEST(TraceFormat, IndexedPlaceholdersFollowTheirIndex) {
  get_stack_depth(1);
  EXPECT_EQ(strace_format<false>("failed,errno={1}, msg={0}", "bad input", 5), "<<<<<<<< 1  failed,errno=5, msg=bad input");
}

TEST(TraceFormat, NestedRecordLine) {
  const char* name = "pageIndex";
  auto const line = strace_format<true>("type name:{}", name);
  get_stack_depth(0);
  EXPECT_EQ(line, ">>>>>>> 1  type name:pageIndex");
}
