// Brings a store of the earlier version's layout (profiles under
// Software\Trilune\Profile1..5, no AutoSwitch key) up to the current one.
#pragma once

namespace setup {

// Reads the whole old layout into memory, removes the store, and writes the
// current layout from what was read: old profiles 1 to 4 keep their
// numbers, old profile 5 becomes the automatic profile 999, a fifth user
// profile "Car" is added, the slots hold 1 to 5 and the timetable is empty.
// Missing numbers arrive as 57072, missing texts empty, missing binary
// values as zero bytes. The old notification options are not carried over.
void MigrateOldLayout();

}  // namespace setup
