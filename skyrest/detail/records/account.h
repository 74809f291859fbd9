/*
 * Names the members of each account record, so that the generic code can walk a record without
 * knowing its type. The reader and deep_copy_in_place both go through for_each_member, so one list
 * here steers reading and copying alike. A record held inside another needs a list of its own,
 * because deep_copy_in_place refuses at compile time a member type it cannot walk.
 */
#pragma once
// The reflection's description of the records in skyrest/records/account.h. Only the library
// (and its tests) read, write, copy and release records, so only they include this.

#include <reflection/reflection.h>
#include <skyrest/records/account.h>

// Each name is also the JSON key that read_member looks up, so its spelling is part of the wire
// format. For example, {"email":"a"} fills email and sets display_name, avatar and phone to their
// empty values.
VL_JSON_RECORD(CASDoorUser, display_name, avatar, email, phone)
VL_JSON_RECORD(LoginResponse, id, user_type, sex, user_status, task_count, avatar_store_type,
               apply_designer_status, mobile_country_id, birthday, user_login, user_pass,
               user_nickname, user_email, user_url, avatar, signature, mobile, casdoor_user_id,
               casdoor_user_token, casdoor_user)
VL_JSON_RECORD(AccessTokenResponse, id_token, token_type, scope, access_token, refresh_token,
               expires)
VL_JSON_RECORD(UserInfoTotal, post_count, like, favorite, padding)
VL_JSON_RECORD(UserInfoUploadSizeStatus, used, total, used_bytes, total_bytes)
VL_JSON_RECORD(UserInfoResponse, user_type, sex, last_login_time, coin, create_time, user_status,
               score, task_count, avatar_store_type, apply_designer_status, is_inner,
               create_day_time, register_type, mobile_country_id, register_source, new_message,
               id, padding, label, more, birthday, balance, user_login, user_pass, user_nickname,
               user_email, user_url, avatar, signature, last_login_ip, message_key,
               user_activation_key, mobile, country, province, city, type, login_type,
               professional, mobile_country_code, tourist_device_id, country_type, ip_country,
               ip_province, ip_city, total, uploadsize_status)
VL_JSON_RECORD(UserInfo, user)
VL_JSON_RECORD(SapceInfo, used_bytes, total_bytes)
VL_JSON_RECORD(SlicerConfigResponse, url, preSignUrl)
