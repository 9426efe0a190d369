// File search port: the names in a folder of the device that match a
// pattern, as the ring tone lists and the skin list are built.
//
// Calls: FindFirstFileW (a device path whose last part may hold the
// wildcards * (any run of characters, none included) and ? (one
// character); names match without regard to case; answers the first match
// and a search handle), FindNextFileW (the next match of that search),
// FindClose (ends the search), GetLastError (why the last of these calls
// failed).
// Failure: FindFirstFileW gives INVALID_HANDLE_VALUE, the others false;
// GetLastError then tells kErrorFileNotFound (nothing matches),
// kErrorPathNotFound (the folder is missing), kErrorInvalidName (the
// pattern is no device path), kErrorNoMoreFiles (the search is through)
// or kErrorInvalidHandle.
#pragma once

#include "platform/types.h"

namespace platform {

using HANDLE = std::uint32_t;
constexpr HANDLE INVALID_HANDLE_VALUE = 0xFFFFFFFF;

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;

// What a search tells of each entry: the parts the product reads.
struct WIN32_FIND_DATAW {
    DWORD dwFileAttributes = 0;
    DWORD nFileSizeHigh = 0;
    DWORD nFileSizeLow = 0;
    WideText cFileName;  // the name only, without its folder
};

class FileSearchPort {
public:
    virtual ~FileSearchPort() = default;
    virtual HANDLE FindFirstFileW(const WideText& pattern, WIN32_FIND_DATAW* data) = 0;
    virtual bool FindNextFileW(HANDLE search, WIN32_FIND_DATAW* data) = 0;
    virtual bool FindClose(HANDLE search) = 0;
    virtual LONG GetLastError() = 0;
};

FileSearchPort& FileSearch();
void InstallFileSearch(FileSearchPort* port);

}  // namespace platform
