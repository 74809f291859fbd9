#pragma once
// The descriptions of every report record a SkyPushHandler receives, for the decoders.

#include <skypush/detail/report/device_state.h>
#include <skypush/detail/report/filament.h>
#include <skypush/detail/report/monitoring.h>
#include <skypush/detail/report/print_progress.h>
#include <skypush/detail/report/settings.h>
#include <skypush/detail/report/task.h>
