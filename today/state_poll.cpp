#include "today/state_poll.h"

#include "today/item_state.h"

using namespace platform;

namespace {

constexpr std::uint32_t kDefaultAutoDelay = 15000;
constexpr std::uint32_t kDefaultSysDelay = 1000;

}  // namespace

void TrackAutoMode() {}

void ReadDelays() {
    Item().autoDelay = kDefaultAutoDelay;
    Item().sysDelay = kDefaultSysDelay;
}

void CheckBacklight() {}
