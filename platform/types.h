// Plain value types and result codes shared by every port.
//
// These are the platform's values that the product stores, compares or
// passes on bit for bit. They are defined here in our own words; the numbers
// are the ones the product depends on, nothing more.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

using DWORD = std::uint32_t;
using WORD = std::uint16_t;
using LONG = std::int32_t;
using UINT = std::uint32_t;

// A window. Zero is "no window".
using HWND = std::uint32_t;
constexpr HWND kNoWindow = 0;

// A UTF-16 string as the platform passes it.
using WideText = std::u16string;

// Result codes of registry, process and file calls.
constexpr LONG kErrorSuccess = 0;
constexpr LONG kErrorFileNotFound = 2;
constexpr LONG kErrorPathNotFound = 3;
constexpr LONG kErrorAccessDenied = 5;
constexpr LONG kErrorInvalidHandle = 6;
constexpr LONG kErrorBadFormat = 11;
constexpr LONG kErrorNoMoreFiles = 18;
constexpr LONG kErrorInvalidParameter = 87;
constexpr LONG kErrorInvalidName = 123;
constexpr LONG kErrorMoreData = 234;
constexpr LONG kErrorNoMoreItems = 259;
constexpr LONG kErrorBadDatabase = 1009;  // the registry's store is damaged or unreadable
constexpr LONG kErrorKeyDeleted = 1018;

// Results of the COM-style services (calendar, SIM): 0 or positive for
// success, negative (high bit set) for failure.
using HRESULT = std::int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr bool SUCCEEDED(HRESULT result) { return result >= 0; }

// Local time as the platform keeps it: eight little-endian 16-bit fields,
// 16 bytes in all. Stored in the registry exactly in this layout.
struct SYSTEMTIME {
    WORD wYear = 0;
    WORD wMonth = 0;
    WORD wDayOfWeek = 0;  // 0 Sunday .. 6 Saturday
    WORD wDay = 0;
    WORD wHour = 0;
    WORD wMinute = 0;
    WORD wSecond = 0;
    WORD wMilliseconds = 0;
};
static_assert(sizeof(SYSTEMTIME) == 16, "SYSTEMTIME is a 16-byte record");

// 100-nanosecond units since 1601-01-01 00:00, of a local time.
using FILETIME = std::uint64_t;
constexpr FILETIME kFileTimeDay = 864000000000ULL;

}  // namespace platform
