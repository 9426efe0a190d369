// The item's height in the store (Plugin Height), which the Today screen
// lays the item out with.
#pragma once

#include <cstdint>

std::int32_t ReadItemHeight();
void StoreItemHeight(std::int32_t height);
