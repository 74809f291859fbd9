#pragma once
// Every report record a SkyPushHandler receives.

#include <skypush/report/device_state.h>
#include <skypush/report/filament.h>
#include <skypush/report/monitoring.h>
#include <skypush/report/print_progress.h>
#include <skypush/report/settings.h>
#include <skypush/report/task.h>
