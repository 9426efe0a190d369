// For the tests and benchmarks: a device holding the product as the build
// left it, without the package installer in between.
#pragma once

#include <string>

// Writes the store of a fresh install on the device in `folder` with the
// setup library's own writer, through the device's registry. The process's
// registry and locale ports are its own again afterwards.
bool WriteDefaultStoreOn(const std::string& folder);
