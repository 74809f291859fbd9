#pragma once
// Header fields as the transport keeps them: several values per name, names compared without
// regard to letter case, as HTTP compares them.

#include <strings.h>

#include <map>
#include <string>

struct HeaderKeyCmp {
  bool operator()(std::string const& a, std::string const& b) const {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
  }
};

using HeaderMap = std::multimap<std::string, std::string, HeaderKeyCmp>;
