#pragma once
// Random version-4 identifiers (client ids, request nonces) from the system's random source.

#include <optional>
#include <string>

namespace skyrest {

// 36 lower-case characters in the groups 8-4-4-4-12; empty when the random source fails.
std::optional<std::string> newRandomId();

}  // namespace skyrest
