// The store of a fresh install, written by the installer.
#pragma once

namespace store {

// Writes the complete store of a fresh install: global values, the three
// timetable entries and the six default profiles, named in the user's
// language.
void WriteDefaultStore();

}  // namespace store
