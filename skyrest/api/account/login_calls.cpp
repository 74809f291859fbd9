// Login with a password or an access token, the OAuth code exchange, and logout.
#include <skyrest/api/account/account_replies.h>
#include <skyrest/api/call_pattern.h>
#include <skyrest/detail/impl/global_config.h>
#include <skyrest/detail/impl/header_text.h>
#include <skyrest/detail/impl/query_builder.h>
#include <skyrest/detail/impl/send_helpers.h>
#include <skyrest/event_handler.h>

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

#include <string>

namespace {

using LoginReply = ResponseBase<LoginDataImpl>;
constexpr int kNotSent = -1;
// A reply the client cannot use is answered like a request that never went out.
constexpr int kUnusableReply = -1;

// Token and state change together under the client's lock, the token first: a host thread that
// sees state 1 and sends at once takes that lock after them, so it carries the token.
void applyLogin(CloudClient* client, int status, LoginReply const& reply) {
  if (status != 200) {
    client->sendErrorEvent(EventType::Login, status);
    return;
  }
  if (reply.code != 1) {
    std::unique_ptr<CloudEvent> const event(
        client->mkEvent(1, EventType::Login, skyrest::codeWord(reply.code), reply.msg.c_str()));
    client->sendEventToHandler(event.get());
    return;
  }
  if (!skyrest::isSafeHeaderText(reply.data.token)) {
    // A token that cannot go into a header line cannot be used: the login fails, and no token
    // of an earlier login stays behind to be sent for a user who is not logged in.
    client->underLock([&] {
      client->updateToken(nullptr, 0);
      client->setLoginState(LoginState::LoggedOut);
    });
    client->sendErrorEvent(EventType::Login, kUnusableReply);
    return;
  }
  client->underLock([&] {
    client->updateToken(reply.data.token.c_str(), 0);
    client->setLoginState(LoginState::LoggedIn);
  });
  if (EventHandler* const host = client->handler()) host->event(&reply.data.user);
}

void loginImpl(CloudClient* client, std::string const& body, UrlIndex endpoint, CONTENT_TYPE_ID contentType) {
  client->setEvent(EventType::Login);
  ResHandler* handler = nullptr;
  try {
    handler = new FunctionHandler<LoginReply>(
        [client](int status, LoginReply const& reply, CONTENT_TYPE_ID, IHeader*) { applyLogin(client, status, reply); });
  } catch (...) {
    return;
  }
  client->SendRequest(endpoint, skyrest::call::kPost, body.data(), body.size(), handler, contentType,
                      nullptr, 0, false);
}

}  // namespace

void CloudClient::login(char const* user, char const* password, int) {
  std::string const country = globalConfig()->country();
  loginImpl(this,
            make_query("mobile_country_code", country, "password", password, "pc_id", std::string(pcid()),
                       "username", user),
            UrlIndex::Login, CONTENT_TYPE_FORM);
}

void CloudClient::login(char const* accessToken) {
  if (!accessToken) {
    setEvent(EventType::Login);
    sendErrorEvent(EventType::Login, kNotSent);
    return;
  }
  boost::json::object body;
  body["device_type"] = deviceText();
  body["access_token"] = accessToken;
  body["pc_id"] = pcid();
  loginImpl(this, boost::json::serialize(body), UrlIndex::LoginWithAccessToken, CONTENT_TYPE_JSON);
}

void CloudClient::accessToken(char const* code) {
  using Reply = ResponseBase<AccessTokenResponse>;
  // A null code leaves the query empty: the URL then ends in "?".
  std::string const query = code ? make_query("code", code) : std::string();
  SendRequesetCommonHandler<Reply>(
      this, UrlIndex::GetOauthToken, EventType::AccessToken, query,
      [this](Reply const& reply) { handler()->event(&reply.data); }, false, CONTENT_TYPE_FORM,
      skyrest::call::kGet);
}

void CloudClient::logout() {
  using Reply = ResponseBase<std::string>;
  setEvent(EventType::Logout);
  static std::string const body = "device_type=pc";
  ResHandler* handler = nullptr;
  try {
    handler = new FunctionHandler<Reply>([this](int status, Reply const& reply, CONTENT_TYPE_ID, IHeader*) {
      auto const event = skyrest::send_detail::outcomeEvent(this, EventType::Logout, status, reply);
      if (status == 200 && reply.code == 1) {
        underLock([this] {
          updateToken(nullptr, 0);
          setLoginState(LoginState::LoggedOut);
        });
      }
      sendEventToHandler(event.get());
    });
  } catch (...) {
    return;
  }
  SendRequest(UrlIndex::Logout, skyrest::call::kPost, body.data(), body.size(), handler, CONTENT_TYPE_FORM,
              nullptr, 0, true);
}
