#pragma once
// The reflection of plain records: declare a record once (json_record.h) and read it from
// JSON, write it as JSON, release what a read allocated, and deep-copy it in place.

#include <skyrest/detail/protocol_reflection/array_wrapper.h>
#include <skyrest/detail/protocol_reflection/converters.h>
#include <skyrest/detail/protocol_reflection/deep_copy.h>
#include <skyrest/detail/protocol_reflection/describe_record.h>
#include <skyrest/detail/protocol_reflection/envelope.h>
#include <skyrest/detail/protocol_reflection/json_record.h>
#include <skyrest/detail/protocol_reflection/packed_color.h>
#include <skyrest/detail/protocol_reflection/reader.h>
#include <skyrest/detail/protocol_reflection/release.h>
#include <skyrest/detail/protocol_reflection/writer.h>
