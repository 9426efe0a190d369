// SimPin forms: no value or four zero bytes is no PIN; four other bytes are
// a plain number left by an earlier install; anything else is the PIN's
// characters protected for this device. Both readers and the writer use the
// same protection options, so a PIN stored by one program opens in another.
#include "common/sim_pin.h"

#include <cstring>
#include <vector>

#include "common/settings_key.h"
#include "common/store_layout.h"
#include "platform/data_protection.h"

using namespace platform;

namespace {

const char16_t* const kProtectionDescription = u"SimPin";
constexpr DWORD kProtectionFlags = CRYPTPROTECT_UI_FORBIDDEN;

}  // namespace

WString ReadStoredPin() {
    SettingsKey root(HKEY_LOCAL_MACHINE, store::kRoot);
    std::vector<std::uint8_t> stored;
    if (!ReadBinaryValue(root, store::kSimPin, &stored)) return WString();
    if (stored.size() == 4) {
        std::int32_t number;
        std::memcpy(&number, stored.data(), 4);
        return number == 0 ? WString() : WString::Decimal(number);
    }
    Bytes plain;
    if (!DataProtection().CryptUnprotectData(stored, Bytes(), kProtectionFlags, &plain)) return WString();
    std::u16string pin(plain.size() / 2, u'\0');
    std::memcpy(pin.data(), plain.data(), pin.size() * 2);
    return WString(pin);
}

bool StoreSimPin(const WString& pin) {
    SettingsKey root(HKEY_LOCAL_MACHINE, store::kRoot);
    if (pin.IsEmpty()) {
        const std::uint8_t noPin[4] = {0, 0, 0, 0};
        return WriteBinaryValue(root, store::kSimPin, noPin, sizeof noPin);
    }
    Bytes plain(pin.Length() * 2);
    std::memcpy(plain.data(), pin.c_str(), plain.size());
    Bytes blob;
    if (!DataProtection().CryptProtectData(plain, kProtectionDescription, Bytes(), kProtectionFlags, &blob)) {
        return false;
    }
    // A protected value never has the length of the plain forms.
    if (blob.size() == 4) return false;
    return WriteBinaryValue(root, store::kSimPin, blob.data(), static_cast<std::uint32_t>(blob.size()));
}
