// A device of a benchmark's own: a new folder under the temporary folder,
// the built programs in its \Windows, the default store, and the clock set,
// so that programs' timers fire only when the benchmark moves it.
#pragma once

#include <string>

// The device's folder; a device that cannot be made ends the benchmark
// with a message.
std::string MakeBenchDevice(const std::string& name, const std::string& binFolder);
