#pragma once
// Control-message encoders: compact JSON in *out (a heap copy released with MachFree) and its
// byte length in *length. False, with both untouched, for a null argument or an array whose
// count is above 0 while its element pointer is null.

#include <devlink/control.h>
#include <devlink/export.h>

#include <cstddef>

extern "C" {

DEVLINK_API bool encodeTaskCtrl(char** out, std::size_t* length,
                                devlink::FDM::Control::BaseCtrl<devlink::FDM::Control::Task> const* ctrl);
DEVLINK_API bool encodeCommonCtrl(char** out, std::size_t* length, devlink::FDM::Control::BaseCtrl<void> const* ctrl);
DEVLINK_API bool encodePrintCtrl(char** out, std::size_t* length,
                                 devlink::FDM::Control::BaseCtrl<devlink::FDM::Control::PrintStart> const* ctrl);

}  // extern "C"
