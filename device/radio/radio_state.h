// The phone radio and the SIM card of the device, as one model: what the
// modem does when the radio goes on or off, what the SIM does with a PIN.
//
// State items: "radio.state" (1 minimum, 5 full), "registration" (1 home,
// 3 not registered), "sim.lock" (0 ready, 2 asks for its PIN, 3 blocked),
// "sim.tries" (wrong PINs left), "sim.pin" (the card's PIN, kept only as a
// keyed hash; empty: the card has no PIN lock).
#pragma once

#include <string>

#include "platform/types.h"

class Device;

platform::DWORD RadioEquipmentState(const Device& device);
// Radio off: the phone leaves the network. Radio on: a card with a PIN lock
// asks for it and the phone stays off the network until it is unlocked and
// registered; a card without one registers at once.
void SetRadioEquipmentState(Device& device, platform::DWORD state);
platform::DWORD RadioRegistration(const Device& device);
// Registers when the radio is on and the card is ready.
void RegisterOnNetwork(Device& device);

platform::DWORD SimLockState(const Device& device);
// Sets the card's PIN lock; an empty PIN removes it. The card then asks for
// the PIN at the next radio start.
void SetSimCardPin(Device& device, const std::string& pin);
// Tries a PIN: true when it opens the card. A wrong one uses up a try; the
// last try blocks the card.
bool TrySimPin(Device& device, const std::string& pin);
