// Steps of a profile run whose platform services are not simulated yet:
// notification events, the Bluetooth and phone radios, the handset volume,
// the timetable chain and the calendar rescan. Each leaves the platform as
// it is until its service arrives.
#include "engine/engine.h"

void ApplyNotificationOptions(const WString&) {}
void SetBluetoothMode(std::uint32_t) {}
void ApplyFlightMode(const WString&) {}
void ApplyInCallVolume(const WString&) {}
