// The SIM PIN kept in the store (SimPin), shared by the engine, which enters
// it when the radio comes back on, and the settings dialog that stores it.
#pragma once

#include "common/wstring.h"

// The stored PIN as text; empty when none is stored or it cannot be read.
WString ReadStoredPin();
// Stores the PIN protected for this device; an empty PIN stores "no PIN".
bool StoreSimPin(const WString& pin);
