// What a tap on the item does, and the operations it shares with the
// keyboard's activation: switching to a slot's profile and switching
// automatic mode on or off.
#pragma once

#include "today/item_keys.h"

// How ToggleAutoMode takes an Active that is neither 0 nor 1: strictly it
// does nothing, leniently it switches automatic mode off.
enum class ToggleVariant { Strict, Lenient };

// A tap at (x, y) in the item window's client coordinates.
void HandleTap(ItemKeys& keys, int x, int y);
// Slot 1 to 5 of the selection order.
void SwitchToSlot(ItemKeys& keys, int slot);
void ToggleAutoMode(ItemKeys& keys, ToggleVariant variant);
// The calendar triggers of automatic mode, into ItemState.
void LoadItemTriggers();
