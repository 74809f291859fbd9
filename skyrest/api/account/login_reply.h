#pragma once
// The data of a login reply: the token the client keeps and the user handed to the host.

#include <skyrest/detail/records/account.h>

#include <string>

struct LoginDataImpl {
  std::string token;
  LoginResponse user;
};
VL_JSON_RECORD(LoginDataImpl, token, user)
