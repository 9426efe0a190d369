// The SIM PIN dialog: the user types the SIM card's PIN twice and OK keeps
// it, protected, where the engine finds it when a profile takes the phone
// out of flight mode.
#pragma once

#include "platform/messages.h"

// Runs the dialog modally, with no owner. Always returns 0; the page does
// nothing afterwards: the dialog stores the PIN itself (OK with two equal
// entries) or leaves the store as it was (Cancel, closing).
platform::INT_PTR ShowSimPin();
