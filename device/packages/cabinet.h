// Cabinet files (.cab), the platform's package container, read and written
// with libgcab: a flat list of named files. Reading checks every data
// block's checksum, so a damaged or cut-off cabinet yields nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CabinetFile {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// The files of the cabinet at `hostPath`; nothing, and why in `error`
// (one line), when it cannot be read whole.
std::optional<std::vector<CabinetFile>> ReadCabinet(const std::string& hostPath, std::string* error);
// Writes the files, compressed, as a cabinet at `hostPath`.
bool WriteCabinet(const std::string& hostPath, const std::vector<CabinetFile>& files, std::string* error);
