#pragma once
// The record reader: a JSON value into a record, member by member and by name. Missing or null
// keys zero their member, unknown keys are ignored, and a member that cannot be converted is
// logged and never stops the others. Each load_from_json is one read: its refused members write
// a few lines, then one with how many more there were (log.h). A read its budget ends
// (read_budget.h) fails as one that ran out of memory, with one warning line.

#include <reflection/converters.h>
#include <reflection/log.h>
#include <reflection/read_budget.h>
#include <reflection/release.h>
#include <reflection/reply_arena.h>

#include <boost/json/error.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/stream_parser.hpp>
#include <boost/json/value.hpp>

#include <algorithm>
#include <cstddef>
#include <exception>
#include <string_view>
#include <typeinfo>

namespace vl::json {

// Records whose starting values must not survive a missing key: a member of such a type whose
// key is missing or null reads as all zero (numbers 0, texts null, arrays empty, nested records
// likewise), where any other member takes its type's starting record. A record opts in after
// its description, at global scope: VL_JSON_ZERO_WHEN_ABSENT(Type).
template <typename T>
inline constexpr bool zero_when_absent = false;

#define VL_JSON_ZERO_WHEN_ABSENT(Type) \
  template <>                          \
  inline constexpr bool vl::json::zero_when_absent<Type> = true;

namespace detail {

template <typename T>
T all_zero() {
  T record{};
  if constexpr (described_record<T>) {
    for_each_member<T>([&](auto member) {
      auto& field = record.*member.pointer;
      field = all_zero<std::remove_cvref_t<decltype(field)>>();
    });
  }
  return record;
}

// Finds a member's key. Replies usually list their keys in the record's own order, so the key
// after the previous match is tried first; otherwise the object's own lookup decides. Either
// way each member is looked up once and the value is the same.
class key_finder {
 public:
  explicit key_finder(boost::json::object const& object) : object_(object) {}

  boost::json::value const* find(boost::json::string_view key) {
    auto const* next = object_.begin() + cursor_;
    if (cursor_ < object_.size() && same_key(next->key(), key)) {
      ++cursor_;
      return &next->value();
    }
    auto const found = object_.find(key);
    if (found == object_.end()) return nullptr;
    cursor_ = static_cast<std::size_t>(found - object_.begin()) + 1;
    return &found->value();
  }

 private:
  // Keys are short: compared in place rather than by a library call, once per member.
  static bool same_key(boost::json::string_view a, boost::json::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (a[i] != b[i]) return false;
    return true;
  }

  boost::json::object const& object_;
  std::size_t cursor_ = 0;
};

// The member's value, or its absence; step (null when not traced) gets the absence's line.
template <typename T>
void read_member_value(key_finder& keys, boost::json::string_view name, T& member, trace_step* step) {
  auto const* value = keys.find(name);
  if (!value || value->is_null()) {
    if constexpr (zero_when_absent<T>) {
      member = all_zero<T>();
    } else {
      member = T{};
    }
    if (step) step->leave(__LINE__, "field is null or not found");
    return;
  }
  json_to_value(*value, member);
}

// tracing: whether the record's read was traced when it began; the trace is asked once per
// record, not once per member (that question was a good part of a member's cost).
template <typename T>
void read_member(key_finder& keys, boost::json::string_view name, T& member, bool tracing) {
  if (!tracing) {
    read_member_value(keys, name, member, nullptr);
    return;
  }
  trace_step step(VL_JSON_HERE("operator()"), "field={}", std::string_view(name.data(), name.size()));
  read_member_value(keys, name, member, &step);
}

// Releases what a read built in a record, unless it was built in a record arena, which keeps it
// until the arena goes.
template <typename T>
void release_read(T& record) noexcept {
  if (!record_arena::current()) free_memory(record);
}

// The working record starts value-initialised (declared defaults, everything else zero). If
// the read is ended by an exception (memory), what the working record already holds is
// released before the exception goes on, so nothing leaks on the way out.
template <typename T>
T read_record(boost::json::value const& value) {
  static_assert(checked_record<T>);
  T record{};
  trace_step step(VL_JSON_HERE("tag_invoke"), "type name:{}", typeid(T).name());
  if (!value.is_object()) {
    boost::system::error_code const code = boost::json::error::not_object;
    step.leave(__LINE__, "failed,errno={1}, msg={0}", code.message(), code.value());
    return record;
  }
  key_finder keys(value.get_object());
  bool const tracing = admitted(level_enum::trace);
  try {
    for_each_member<T>([&](auto member) {
      // The key's length is known when the record is compiled.
      constexpr boost::json::string_view key(decltype(member)::name);
      read_member(keys, key, record.*member.pointer, tracing);
    });
  } catch (...) {
    release_read(record);
    throw;
  }
  return record;
}

// The one line of a read its budget ended (read_budget.h): a warning, since nothing was wrong
// with the text as JSON.
inline void log_over_budget(source_loc const& where, char const* type) {
  log_line(level_enum::warn, where, "load_from_json refused {1}, msg={0}", read_budget_exceeded().what(), type);
}

}  // namespace detail

// Reads one record from an already parsed value. True when the read completed (out then holds
// the record); false when it was ended by an exception, with out unchanged and nothing leaked.
// A caller that wraps this (a library's decoders) passes its own location for the lines.
template <described_record T>
bool load_from_json(T& out, boost::json::value const& value,
                    detail::source_loc const& where = VL_JSON_HERE("load_from_json")) noexcept {
  detail::refusal_scope const refusals(where);
  detail::trace_step step(where, "load_from_json for `{0}`", typeid(T).name());
  try {
    out = detail::read_record<T>(value);
    return true;
  } catch (read_budget_exceeded const&) {
    detail::log_over_budget(where, typeid(T).name());
  } catch (std::exception const& e) {
    detail::log_line(velmorin::logger::err, where,
                     "load_from_json failed for {1}, msg={0}", e.what(), typeid(T).name());
  } catch (...) {
    detail::log_line(velmorin::logger::err, where,
                     "load_from_json failed for {1}, msg={0}", "unknown exception", typeid(T).name());
  }
  return false;
}

// Reads an array of records, appending one element per item. False when the value is not an
// array or an exception ended the read; the elements appended by a failed read are released
// and removed again.
template <described_record T, typename A>
bool load_from_json(std::vector<T, A>& out, boost::json::value const& value,
                    detail::source_loc const& where = VL_JSON_HERE("load_from_json")) noexcept {
  detail::refusal_scope const refusals(where);
  detail::trace_step step(where, "load_from_json for `{0}`", typeid(std::vector<T, A>).name());
  std::size_t const before = out.size();
  try {
    if (!value.is_array()) {
      if (!detail::take_refusal(velmorin::logger::err)) return false;
      boost::system::error_code const code = boost::json::error::not_array;
      detail::log_line(velmorin::logger::err, where,
                       "load_from_json failed for {2},errno={1}, msg={0}", code.message(),
                       code.value(), typeid(std::vector<T, A>).name());
      return false;
    }
    auto const& items = value.get_array();
    detail::make_room(out, before + items.size());
    for (auto const& item : items) out.push_back(detail::read_record<T>(item));
    return true;
  } catch (read_budget_exceeded const&) {
    detail::log_over_budget(where, typeid(std::vector<T, A>).name());
  } catch (std::exception const& e) {
    detail::log_line(velmorin::logger::err, where,
                     "load_from_json failed for {1}, msg={0}", e.what(),
                     typeid(std::vector<T, A>).name());
  } catch (...) {
    detail::log_line(velmorin::logger::err, where,
                     "load_from_json failed for {1}, msg={0}", "unknown exception",
                     typeid(std::vector<T, A>).name());
  }
  for (std::size_t i = before; i < out.size(); ++i) detail::release_read(out[i]);
  out.resize(before);
  return false;
}

// Told, while reply text is parsed, that the parser has passed its first `passed` bytes: the
// parsed value holds copies of what it needs, and those bytes are not read again.
using text_passed = void (*)(char const* text, std::size_t passed);

namespace detail {

// Reply text is parsed in steps of this many bytes, each step's bytes passed on once parsed.
inline constexpr std::size_t parse_step = std::size_t{1} << 20;

// The text parsed into storage as boost::json::parse does it, in steps; null and code set when
// it is no JSON document. The parser's own stack is gone before the record is read.
inline boost::json::value parse_in_steps(char const* text, std::size_t length, boost::json::storage_ptr storage,
                                         text_passed passed, boost::json::error_code& code) {
  unsigned char stack[BOOST_JSON_STACK_BUFFER_SIZE];
  // The parser's stack holds every element of an array until the array ends: counted too.
  boost::json::stream_parser parser(mapped_blocks::instance(), {}, stack);
  parser.reset(std::move(storage));
  for (std::size_t done = 0; text && done < length && !code;) {
    std::size_t const n = std::min(length - done, parse_step);
    parser.write(text + done, n, code);
    done += n;
    if (passed) passed(text, done);
  }
  if (!code) parser.finish(code);
  if (code) return nullptr;
  return parser.release();
}

}  // namespace detail

// Reads reply text into a record. The text is parsed
// as one standard JSON document (nesting at most 32 levels, no trailing characters). On any
// failure out is left exactly as it was. The reply text itself never reaches the log.
// passed (may be null) learns, step by step, how far the parser has come: an owner of the text
// may give back what lies before, so that text and parsed value do not take their room together.
template <described_record R>
void load_from_json(R& out, char const* text, std::size_t length, text_passed passed) noexcept {
  detail::refusal_scope const refusals(VL_JSON_HERE("load_from_json"));
  detail::trace_step step(VL_JSON_HERE("load_from_json"), "load json for {0}", typeid(R).name());
  try {
    // The parsed value lives only during the read, and the record copies out what it keeps.
    detail::reply_arena arena(text ? length : 0);
    boost::json::error_code code;
    boost::json::value const value = detail::parse_in_steps(text, length, arena.storage(), passed, code);
    if (code) {
      detail::log_line(velmorin::logger::err, VL_JSON_HERE("load_from_json"),
                       "load_from_json failed for {3},errno={1}, msg={0}", code.message(),
                       code.value(), "", typeid(R).name());
      return;
    }
    out = detail::read_record<R>(value);
  } catch (read_budget_exceeded const&) {
    detail::log_over_budget(VL_JSON_HERE("load_from_json"), typeid(R).name());
  } catch (boost::system::system_error const& e) {
    detail::log_line(velmorin::logger::err, VL_JSON_HERE("load_from_json"),
                     "load_from_json failed for {3},errno={1}, msg={0}", e.code().message(),
                     e.code().value(), "", typeid(R).name());
  } catch (std::exception const& e) {
    detail::log_line(velmorin::logger::err, VL_JSON_HERE("load_from_json"),
                     "load_from_json failed for {2}, msg={0}", e.what(), "", typeid(R).name());
  } catch (...) {
    detail::log_line(velmorin::logger::err, VL_JSON_HERE("load_from_json"),
                     "load_from_json failed for {2}, msg={0}", "unknown exception", "",
                     typeid(R).name());
  }
}

template <described_record R>
void load_from_json(R& out, char const* text, std::size_t length) noexcept {
  load_from_json(out, text, length, nullptr);
}

}  // namespace vl::json
