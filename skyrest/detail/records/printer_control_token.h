/*
 * Describes the token reply and its two groups of credentials, so that the shared reader can fill
 * them by name.
 */
#pragma once
// The reflection's description of the records in skyrest/records/printer_control_token.h.

#include <reflection/reflection.h>
#include <skyrest/records/printer_control_token.h>

// The key comes from the member, not from its type: TokenResponse looks for "shengwang", while the
// record type is spelled TokenResponseShenwang.
VL_JSON_RECORD(TokenResponseToken, tmpSecretId, tmpSecretKey, sessionToken, region)
VL_JSON_RECORD(TokenResponseShenwang, uid, client_uid, rtc_token, appid, channel, encryption_mode, encryption_key,
               encryption_kdf_salt, event_id)
VL_JSON_RECORD(TokenResponse, padding, printStatus, token, shengwang, additional, msgid)
