// Product code as it should be: its own folder, common/ and the ports.
#include "common/settings_key.h"
#include "engine/engine.h"
#include "platform/registry.h"

int main() { return 0; }
