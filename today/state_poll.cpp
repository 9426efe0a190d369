#include "today/state_poll.h"

void TrackAutoMode() {}
