#include "setup/store_steps.h"

#include <cstdint>

#include "common/settings_key.h"
#include "common/store_layout.h"

namespace setup {

using namespace platform;

void RemoveStore() {
    HKEY software = kNoKey;
    if (Registry().RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software", &software) != kErrorSuccess) return;
    Registry().RegDeleteKeyW(software, u"Trilune");
    Registry().RegCloseKey(software);
}

void ResetUpgradeValues() {
    SettingsKey root(HKEY_LOCAL_MACHINE, store::kRoot);
    root.WriteDword(store::kTextAlignment, 1);
    const std::uint8_t noPin[4] = {0, 0, 0, 0};
    WriteBinaryValue(root, store::kSimPin, noPin, sizeof noPin);
    root.WriteDword(store::kDisplayNames, 2);
    root.WriteDword(store::kClickThru, 1);
}

}  // namespace setup
