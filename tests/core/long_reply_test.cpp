// Reply text longer than one parse step: the reader parses it step by step, and the pages of the
// body it has passed go back to the system as it goes. What the handler reads must be what one
// parse of the whole text gives, wherever a step ends: in a text, an escape or a number, at the
// end of the document with blanks or more after it, or in a document cut short.
#include "client_fixture.h"

#include <skyrest/detail/impl/function_handler.h>

#include <boost/json/parse.hpp>

#include <future>

namespace {

using coretest::ClientTest;
using TextReply = ResponseBase<std::string>;

constexpr std::size_t kStep = vl::json::detail::parse_step;

struct Read {
  int status = 0;
  int code = 0;
  std::string msg;
};

// A reply document whose msg is filler text, with the code after it.
std::string document(std::size_t fillerLength, std::string const& code = "7") {
  std::string filler(fillerLength, '\0');
  for (std::size_t i = 0; i < fillerLength; ++i) filler[i] = static_cast<char>('a' + i % 26);
  return R"({"data":"d","msg":")" + filler + R"(","code":)" + code + "}";
}

// The document grown by filler until its byte at `at` is byte `which` of marker.
std::string documentWith(std::string const& marker, std::size_t which, std::size_t at) {
  std::string const head = R"({"data":"d","msg":")";
  std::string filler(at - head.size() - which, 'f');
  return head + filler + marker + R"(","code":7})";
}

class LongReply : public ClientTest {
 protected:
  Read send(std::string const& text, bool announced) {
    standin::Reply reply = standin::jsonReply(text);
    reply.noLength = !announced;
    cloud.route("POST", "/long", reply);
    std::promise<Read> done;
    auto* handler = new FunctionHandler<TextReply>([&](int status, TextReply const& r, CONTENT_TYPE_ID, IHeader*) {
      done.set_value({status, r.code, r.msg});
    });
    EXPECT_TRUE(client->SendRequest(cloud.url("/long").c_str(), 1, "b", 1, handler, CONTENT_TYPE_JSON, nullptr, 0,
                                    false));
    auto answer = done.get_future();
    EXPECT_EQ(answer.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    return answer.get();
  }
};

TEST_F(LongReply, ReadsWhatOneParseOfTheWholeTextGivesWhereverAStepEnds) {
  std::string const ends = document(kStep - document(0).size());
  struct Case {
    char const* name;
    std::string text;
  } const cases[] = {
      {"a text across steps", document(2 * kStep + 5)},
      {"an escape cut by a step", documentWith(R"(\u00e9)", 3, kStep)},
      {"an escaped quote cut by a step", documentWith(R"(\")", 1, kStep)},
      {"a number cut by a step", documentWith(R"(","code":123456789,"x":")", 14, kStep)},
      {"a document that ends at a step, blanks after", ends + " \n\t "},
      {"a document that ends at a step, a byte after", ends + "x"},
      {"a document cut after a step", document(kStep + 100).substr(0, kStep + 50)},
  };
  ASSERT_EQ(ends.size(), kStep);
  for (auto const& c : cases) {
    boost::json::error_code error;
    boost::json::value const whole = boost::json::parse(c.text, error);
    Read expected{200, 0, ""};  // a text that is no document leaves the envelope as it was
    if (!error) expected = {200, static_cast<int>(whole.at("code").as_int64()),
                            std::string(whole.at("msg").as_string())};
    for (bool announced : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (announced ? ", length announced" : ", no length"));
      Read const read = send(c.text, announced);
      EXPECT_EQ(read.status, expected.status);
      EXPECT_EQ(read.code, expected.code);
      EXPECT_EQ(read.msg.size(), expected.msg.size());
      EXPECT_TRUE(read.msg == expected.msg) << "the text read differs from the text sent";
    }
  }
}

}  // namespace
