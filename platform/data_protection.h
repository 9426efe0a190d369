// Data protection port.
//
// Calls: CryptProtectData, CryptUnprotectData. A protected blob opens only
// on the device that made it, and only with the same extra entropy; a
// damaged, foreign or truncated blob fails to unprotect (false) and hands
// back nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/types.h"

namespace platform {

using Bytes = std::vector<std::uint8_t>;

constexpr DWORD CRYPTPROTECT_UI_FORBIDDEN = 0x1;

class DataProtectionPort {
public:
    virtual ~DataProtectionPort() = default;
    virtual bool CryptProtectData(const Bytes& data, const WideText& description, const Bytes& entropy, DWORD flags,
                                  Bytes* blob) = 0;
    virtual bool CryptUnprotectData(const Bytes& blob, const Bytes& entropy, DWORD flags, Bytes* data) = 0;
};

DataProtectionPort& DataProtection();
void InstallDataProtection(DataProtectionPort* port);

}  // namespace platform
