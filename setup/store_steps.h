// The installer's steps on the settings store as a whole.
#pragma once

namespace setup {

// Deletes Software\Trilune with everything under it; failures are silent.
void RemoveStore();
// The four values an upgrade that keeps the settings sets afresh: text
// alignment, no stored SIM PIN, names shown, a popup that closes on a pick.
void ResetUpgradeValues();

}  // namespace setup
