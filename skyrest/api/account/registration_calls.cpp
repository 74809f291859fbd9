// Calls for a user who is not logged in: nickname check, verification codes, password reset
// and registration. Each answers with one event of its own type, success or failure.
#include <skyrest/detail/impl/global_config.h>
#include <skyrest/detail/impl/query_builder.h>
#include <skyrest/detail/impl/send_helpers.h>
#include <skyrest/detail/records/envelope.h>

#include <string>

namespace {

void sendAccountForm(CloudClient* client, UrlIndex endpoint, EventType type, std::string const& form) {
  SendRequesetOnlySendEvent<ResponseBase<std::string>>(client, endpoint, type, form, false, CONTENT_TYPE_FORM, {});
}

std::string country() { return globalConfig()->country(); }

}  // namespace

void CloudClient::checkNickname(char const* nickname) {
  sendAccountForm(this, UrlIndex::CheckNickname, EventType::CheckNickname,
                  make_query("device_type", "pc", "user_nickname", nickname));
}

void CloudClient::getCAPTCHA(char const* user, int type, char const* ticket, char const* randstr) {
  // Odd positive types never carry the ticket; the remainder keeps the sign, so -1 does.
  bool const withTicket = type % 2 != 1;
  sendAccountForm(this, UrlIndex::VerificationCodeSend, EventType::GetCaptcha,
                  make_query("mobile_country_code", country(), "randstr", withTicket ? randstr : nullptr,
                             "ticket", withTicket ? ticket : nullptr, "type", type, "username", user));
}

void CloudClient::resetPassword(char const* user, char const* password, char const* code, int type) {
  sendAccountForm(this, UrlIndex::PasswordReset, EventType::ResetPassword,
                  make_query("mobile_country_code", country(), "password", password, "type", type, "username", user,
                             "verification_code", code));
}

void CloudClient::registerUser(char const* user, char const* password, char const* nickname, int type,
                               char const* code) {
  sendAccountForm(this, UrlIndex::Register, EventType::RegisterUser,
                  make_query("mobile_country_code", country(), "password", password, "type", type, "user_nickname",
                             nickname, "username", user, "verification_code", code));
}
