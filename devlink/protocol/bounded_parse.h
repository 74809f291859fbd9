#pragma once

#include <devlink/detail/message_budget.h>

#include <nlohmann/json.hpp>

#include <cstddef>

namespace devlink::detail {

// Deepest nesting of arrays and objects a printer message may have; real reports stay below 10.
inline constexpr std::size_t kMaxMessageNesting = 64;

// Parses bytes as one strict JSON text (no comments, nothing but white space after the value)
// into out; false for a syntax error, a nesting deeper than kMaxMessageNesting, or a document
// whose parse would take more than the budget holds (the parser's buffers and the document, as
// they grow). Never throws for bad input.
bool parse_message(char const* bytes, std::size_t length, nlohmann::json& out, vl::json::read_budget& budget);

}  // namespace devlink::detail
