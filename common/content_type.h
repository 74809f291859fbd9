#pragma once
// Media types of request and reply bodies, by number.

#include <common/export.h>

enum CONTENT_TYPE_ID {
  CONTENT_TYPE_NONE = 0,
  CONTENT_TYPE_TEXT_HTML = 1,
  CONTENT_TYPE_TEXT_PLAIN = 2,
  CONTENT_TYPE_TEXT_XML = 3,
  CONTENT_TYPE_IMAGE_GIF = 4,
  CONTENT_TYPE_IMAGE_JPEG = 5,
  CONTENT_TYPE_IMAGE_PNG = 6,
  CONTENT_TYPE_XHTML = 7,
  CONTENT_TYPE_JSON = 8,
  CONTENT_TYPE_PDF = 9,
  CONTENT_TYPE_MSWORD = 10,
  CONTENT_TYPE_FORM = 11,
  CONTENT_TYPE_OCTET_STREAM = 12,
};

// The MIME text for a request's Content-Type; null for 0 and for numbers outside 1-12.
KIT_COMMON_API char const* ContentTypeText(CONTENT_TYPE_ID id);

// The number of a reply's Content-Type value, by its media type (letter case ignored; the
// parameters and the blanks around them do not count). A media type that is the start of one in
// the table matches it; no match gives 0.
KIT_COMMON_API CONTENT_TYPE_ID ContentTypeId(char const* text);
