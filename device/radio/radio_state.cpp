#include "device/radio/radio_state.h"

#include <sodium.h>

#include <cstdlib>

#include "device/core/device.h"
#include "device/protection/device_key.h"
#include "platform/sim.h"
#include "platform/telephony.h"

using namespace platform;

namespace {

constexpr int kPinTries = 3;

DWORD Number(const Device& device, const char* item, DWORD fallback) {
    std::string text = device.State(item);
    return text.empty() ? fallback : static_cast<DWORD>(std::strtoul(text.c_str(), nullptr, 0));
}

std::string Hex(const unsigned char* bytes, std::size_t size) {
    std::string hex(size * 2, '0');
    sodium_bin2hex(hex.data(), hex.size() + 1, bytes, size);
    return hex;
}

// The card's PIN is never kept in the clear: a hash keyed with a salt of the
// card's own.
std::string PinHash(Device& device, const std::string& pin) {
    CryptoReady();
    std::string salt = device.State("sim.salt");
    if (salt.size() != crypto_generichash_KEYBYTES * 2) {
        unsigned char fresh[crypto_generichash_KEYBYTES];
        randombytes_buf(fresh, sizeof fresh);
        salt = Hex(fresh, sizeof fresh);
        device.SetState("sim.salt", salt);
    }
    unsigned char key[crypto_generichash_KEYBYTES];
    sodium_hex2bin(key, sizeof key, salt.data(), salt.size(), nullptr, nullptr, nullptr);
    unsigned char hash[32];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(pin.data()), pin.size(), key,
                       sizeof key);
    return Hex(hash, sizeof hash);
}

}  // namespace

DWORD RadioEquipmentState(const Device& device) { return Number(device, "radio.state", LINEEQUIPSTATE_FULL); }

void SetRadioEquipmentState(Device& device, DWORD state) {
    device.SetState("radio.state", std::to_string(state));
    if (state != LINEEQUIPSTATE_FULL) {
        device.SetState("registration", std::to_string(LINEREGSTATUS_UNREGISTERED));
        return;
    }
    bool locked = !device.State("sim.pin").empty() && SimLockState(device) != SIM_LOCKEDSTATE_SIM_PUK;
    if (locked) {
        device.SetState("sim.lock", std::to_string(SIM_LOCKEDSTATE_SIM_PIN));
        device.SetState("registration", std::to_string(LINEREGSTATUS_UNREGISTERED));
    } else if (SimLockState(device) == SIM_LOCKEDSTATE_READY) {
        device.SetState("registration", std::to_string(LINEREGSTATUS_HOME));
    }
}

DWORD RadioRegistration(const Device& device) { return Number(device, "registration", LINEREGSTATUS_HOME); }

void RegisterOnNetwork(Device& device) {
    if (RadioEquipmentState(device) == LINEEQUIPSTATE_FULL && SimLockState(device) == SIM_LOCKEDSTATE_READY) {
        device.SetState("registration", std::to_string(LINEREGSTATUS_HOME));
    }
}

DWORD SimLockState(const Device& device) { return Number(device, "sim.lock", SIM_LOCKEDSTATE_READY); }

void SetSimCardPin(Device& device, const std::string& pin) {
    device.SetState("sim.pin", pin.empty() ? std::string() : PinHash(device, pin));
    device.SetState("sim.tries", std::to_string(kPinTries));
    device.SetState("sim.lock", std::to_string(SIM_LOCKEDSTATE_READY));
}

bool TrySimPin(Device& device, const std::string& pin) {
    std::string expected = device.State("sim.pin");
    if (expected.empty() || PinHash(device, pin) == expected) {
        device.SetState("sim.lock", std::to_string(SIM_LOCKEDSTATE_READY));
        device.SetState("sim.tries", std::to_string(kPinTries));
        return true;
    }
    DWORD tries = Number(device, "sim.tries", kPinTries);
    tries = tries > 0 ? tries - 1 : 0;
    device.SetState("sim.tries", std::to_string(tries));
    if (tries == 0) device.SetState("sim.lock", std::to_string(SIM_LOCKEDSTATE_SIM_PUK));
    return false;
}
