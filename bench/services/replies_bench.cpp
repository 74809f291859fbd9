// The replies of the account and reference-data calls as the reply handler decodes them: the
// 47-member profile and a list of 250 countries, read and released, against the bare
// boost::json::parse of the same bytes; and the host's copy of a profile against strdup of the
// same texts. Logging off. The figures that matter are the ratios within one run.
// The arena baseline parses the same bytes as the reader does (bench/reflection/parse_baselines.h).

#include <skyrest/detail/records/account.h>
#include <skyrest/detail/records/reference_data.h>

#include "bench/reflection/parse_baselines.h"
#include "bench/reflection/reply_decode.h"

#include <benchmark/benchmark.h>
#include <boost/json/parse.hpp>
#include <fmt/format.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Builds a success reply whose data.user object has 47 members: 18 numbers, 2 arrays, 25 texts and
// 2 nested objects. Each piece but the last ends in a comma, so a member added in the middle must
// bring its own. The code of 1 is what decodeAndRelease checks before it times anything.
std::string profileReply() {
  std::string user = R"("user_type":1,"sex":2,"last_login_time":1700000000,"coin":40,"create_time":1600000000,)"
                     R"("user_status":1,"score":88,"task_count":12,"avatar_store_type":1,"apply_designer_status":0,)"
                     R"("is_inner":0,"create_day_time":1600000000,"register_type":2,"mobile_country_id":86,)"
                     R"("register_source":3,"new_message":1,"id":123456,"padding":0,)"
                     R"("label":["maker","resin","fdm","farm"],"more":["a","b"],)";
  // Each key yields a text of its own that is 23 characters longer than the key: city becomes
  // "value of city for this user", 27 characters. BM_ProfileStrdupBaseline lists the same 25
  // members, so the two lists must change together.
  char const* texts[] = {"birthday", "balance", "user_login", "user_pass", "user_nickname", "user_email",
                         "user_url", "avatar", "signature", "last_login_ip", "message_key",
                         "user_activation_key", "mobile", "country", "province", "city", "type", "login_type",
                         "professional", "mobile_country_code", "tourist_device_id", "country_type",
                         "ip_country", "ip_province", "ip_city"};
  for (char const* key : texts) user += fmt::format(R"("{0}":"value of {0} for this user",)", key);
  user += R"("total":{"post_count":3,"like":9,"favorite":4,"padding":0},)"
          R"("uploadsize_status":{"used":"1.2 GB","total":"5 GB","used_bytes":1288490188,"total_bytes":5368709120})";
  // The three closing braces end user, data and the reply itself.
  return R"({"code":1,"msg":"success","data":{"user":{)" + user + "}}}";
}

// Builds a reply whose data is an array of count records, numbered from 0. Record 7 has id 7, hot
// 1 (7 % 2), code C7 and code2 CN7. A count of 0 leaves a valid empty array.
std::string countryReply(int count) {
  std::string text = R"({"code":1,"msg":"success","data":[)";
  for (int i = 0; i < count; ++i) {
    if (i) text += ',';
    // fmt reads a single brace as a placeholder, so the JSON object's own braces are doubled.
    text += fmt::format(R"({{"id":{0},"hot":{1},"code":"C{0}","name":"Country number {0}","code2":"CN{0}",)"
                        R"("name_cn":"国家 {0}","tag":"T","prefix":"+{0}","idn":"c{0}"}})",
                        i, i % 2);
  }
  return text + "]}";
}

using decodebench::bareParse;
using decodebench::decodeAndRelease;
using decodebench::parseInArena;

// The text is built once, before the timed loop, and the temporary lives until the call returns.
void BM_ProfileDecode(benchmark::State& state) { decodeAndRelease<UserInfo>(state, profileReply()); }
void BM_ProfileParseBaseline(benchmark::State& state) { bareParse(state, profileReply()); }
void BM_ProfileArenaParseBaseline(benchmark::State& state) { parseInArena(state, profileReply()); }
void BM_CountriesDecode(benchmark::State& state) {
  // Here data is the array itself, so the record type is a vector; the profile's data is an object
  // that wraps user.
  decodeAndRelease<std::vector<CountryResponse>>(state, countryReply(250));
}
void BM_CountriesParseBaseline(benchmark::State& state) { bareParse(state, countryReply(250)); }
void BM_CountriesArenaParseBaseline(benchmark::State& state) { parseInArena(state, countryReply(250)); }

// Times copy and release together. The reply is decoded once before the loop and stays the source
// of every iteration.
void BM_ProfileHostCopy(benchmark::State& state) {
  std::string const text = profileReply();
  ResponseBase<UserInfo> reply{};
  vl::json::load_from_json(reply, text.data(), text.size());
  for (auto _ : state) {
    // Each iteration starts again from the decoded record and hands the host functions its own
    // struct, so reply.data.user itself is never passed to them.
    UserInfoResponse copy = reply.data.user;
    cloudCopyUserInfoResponse(&copy);
    benchmark::DoNotOptimize(copy.birthday);
    cloudFreeUserInfoResponse(&copy);
  }
  // Released only after the loop, because each iteration reads from it.
  vl::json::free_memory(reply.data);
}

// The same texts (25 members, 6 array entries, 2 nested) copied with strdup and freed.
void BM_ProfileStrdupBaseline(benchmark::State& state) {
  std::string const text = profileReply();
  ResponseBase<UserInfo> reply{};
  vl::json::load_from_json(reply, text.data(), text.size());
  auto const& u = reply.data.user;
  // These pointers refer to texts of the decoded record, so the record must outlive the loop.
  // strdup needs a non-null text: a member added here also needs a value in profileReply.
  std::vector<char const*> texts = {u.birthday, u.balance, u.user_login, u.user_pass, u.user_nickname,
                                    u.user_email, u.user_url, u.avatar, u.signature, u.last_login_ip,
                                    u.message_key, u.user_activation_key, u.mobile, u.country, u.province,
                                    u.city, u.type, u.login_type, u.professional, u.mobile_country_code,
                                    u.tourist_device_id, u.country_type, u.ip_country, u.ip_province,
                                    u.ip_city, u.uploadsize_status.used, u.uploadsize_status.total};
  // The 4 labels and 2 entries of more join the 27 texts above, which makes 33 copies per
  // iteration.
  for (std::uint64_t i = 0; i < u.label.count; ++i) texts.push_back(u.label.data[i]);
  for (std::uint64_t i = 0; i < u.more.count; ++i) texts.push_back(u.more.data[i]);
  // Sized before the loop, so that only strdup and free are timed and not the growth of a vector.
  std::vector<char*> copies(texts.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < texts.size(); ++i) copies[i] = ::strdup(texts[i]);
    benchmark::DoNotOptimize(copies.data());
    for (char* c : copies) std::free(c);
  }
  vl::json::free_memory(reply.data);
}

}  // namespace

// Benchmarks run in the order of registration, so each decode is followed directly by its
// baselines.
BENCHMARK(BM_ProfileDecode);
BENCHMARK(BM_ProfileParseBaseline);
BENCHMARK(BM_ProfileArenaParseBaseline);
BENCHMARK(BM_CountriesDecode);
BENCHMARK(BM_CountriesParseBaseline);
BENCHMARK(BM_CountriesArenaParseBaseline);
BENCHMARK(BM_ProfileHostCopy);
BENCHMARK(BM_ProfileStrdupBaseline);
BENCHMARK_MAIN();
