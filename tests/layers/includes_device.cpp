// Product code that reaches into the simulator: must not compile.
#include "device/core/device.h"
