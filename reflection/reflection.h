#pragma once
// The reflection of plain records: declare a record once (json_record.h) and read it from
// JSON, write it as JSON, release what a read allocated, and deep-copy it in place.

#include <reflection/array_wrapper.h>
#include <reflection/converters.h>
#include <reflection/deep_copy.h>
#include <reflection/describe_record.h>
#include <reflection/json_record.h>
#include <reflection/packed_color.h>
#include <reflection/read_budget.h>
#include <reflection/reader.h>
#include <reflection/record_arena.h>
#include <reflection/release.h>
#include <reflection/writer.h>
