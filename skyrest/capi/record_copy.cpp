#include <skyrest/capi/record_copy.h>

// Arrays of plain element types; arrays of records are added with the records.
VL_CLOUD_COPY_ARRAY(int)
VL_CLOUD_COPY_ARRAY(double)
VL_CLOUD_COPY_ARRAY(char*)
