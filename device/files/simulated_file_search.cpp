// The file search of the device: device paths into fs/ of the device
// folder (device/files/device_files.h), names matched by
// device/files/name_pattern.h. A search takes its matches, sorted by name
// without regard to case, when it starts, so files made or removed while
// it runs do not change it. Folders match like files and say so in their
// attributes; files are archive files, read-only when the host file may
// not be written. Not simulated: times and the other attributes.
//
// A pattern never leaves the device's file system: "." and ".." are no
// names on the device, and a host link that points out of fs/ is as good
// as missing.
#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

#include "common/wstring.h"
#include "device/core/device.h"
#include "device/core/simulated_ports.h"
#include "device/files/device_files.h"
#include "device/files/name_pattern.h"
#include "device/registry/registry_store.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// A name the device's file system could hold: no control characters, none
// of the characters the platform keeps out of names, not "." or "..".
bool ValidName(std::u16string_view name, bool wildcardsAllowed) {
    if (name.empty() || name == u"." || name == u"..") return false;
    for (char16_t c : name) {
        if (c < 0x20 || c == u'<' || c == u'>' || c == u'"' || c == u'|' || c == u':') return false;
        if (!wildcardsAllowed && (c == u'*' || c == u'?')) return false;
    }
    return true;
}

bool ValidFolder(std::u16string_view folder) {
    std::size_t start = 0;
    while (start < folder.size()) {
        std::size_t end = start;
        while (end < folder.size() && !IsSeparator(folder[end])) ++end;
        if (end > start && !ValidName(folder.substr(start, end - start), false)) return false;
        start = end + 1;
    }
    return true;
}

bool Inside(const fs::path& path, const fs::path& root) {
    std::error_code ec;
    fs::path real = fs::canonical(path, ec);
    if (ec) return false;
    auto [rootEnd, pathAt] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    return rootEnd == root.end();
}

WIN32_FIND_DATAW Describe(const fs::directory_entry& entry) {
    WIN32_FIND_DATAW data;
    data.cFileName = FromUtf8(entry.path().filename().string());
    std::error_code ec;
    if (entry.is_directory(ec)) {
        data.dwFileAttributes = FILE_ATTRIBUTE_DIRECTORY;
        return data;
    }
    data.dwFileAttributes = FILE_ATTRIBUTE_ARCHIVE;
    if ((entry.status(ec).permissions() & fs::perms::owner_write) == fs::perms::none) {
        data.dwFileAttributes |= FILE_ATTRIBUTE_READONLY;
    }
    std::uintmax_t size = entry.file_size(ec);
    if (!ec) {
        data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
        data.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFF);
    }
    return data;
}

class SimulatedFileSearch final : public FileSearchPort {
public:
    explicit SimulatedFileSearch(Device& device) : device_(device) {}

    HANDLE FindFirstFileW(const WideText& pattern, WIN32_FIND_DATAW* data) override {
        std::size_t cut = pattern.find_last_of(u"\\/");
        std::u16string_view folder = cut == WideText::npos ? std::u16string_view() : std::u16string_view(pattern).substr(0, cut);
        std::u16string_view names = cut == WideText::npos ? std::u16string_view(pattern) : std::u16string_view(pattern).substr(cut + 1);
        if (!data || !ValidFolder(folder) || !ValidName(names, true)) return Fail(kErrorInvalidName);
        std::error_code ec;
        fs::path root = fs::canonical(device_.FsRoot(), ec);
        auto hostFolder = folder.empty() ? std::optional<std::string>(device_.FsRoot()) : FindDeviceFile(device_, folder);
        if (ec || !hostFolder || !fs::is_directory(*hostFolder, ec) || !Inside(*hostFolder, root)) {
            return Fail(kErrorPathNotFound);
        }
        std::vector<WIN32_FIND_DATAW> found;
        for (const auto& entry : fs::directory_iterator(*hostFolder, ec)) {
            std::u16string name = FromUtf8(entry.path().filename().string());
            if (!NameMatches(name, names)) continue;
            if (entry.is_symlink(ec) && !Inside(entry.path(), root)) continue;
            found.push_back(Describe(entry));
        }
        if (found.empty()) return Fail(kErrorFileNotFound);
        std::sort(found.begin(), found.end(), [](const WIN32_FIND_DATAW& a, const WIN32_FIND_DATAW& b) {
            return FoldName(a.cFileName) < FoldName(b.cFileName);
        });
        HANDLE search = nextHandle_++;
        *data = found.front();
        searches_[search] = Search{std::move(found), 1};
        lastError_ = kErrorSuccess;
        return search;
    }

    bool FindNextFileW(HANDLE search, WIN32_FIND_DATAW* data) override {
        auto at = searches_.find(search);
        if (at == searches_.end() || !data) return Refuse(kErrorInvalidHandle);
        Search& s = at->second;
        if (s.next >= s.found.size()) return Refuse(kErrorNoMoreFiles);
        *data = s.found[s.next++];
        return true;
    }

    bool FindClose(HANDLE search) override {
        if (searches_.erase(search) == 0) return Refuse(kErrorInvalidHandle);
        return true;
    }

    LONG GetLastError() override { return lastError_; }

private:
    struct Search {
        std::vector<WIN32_FIND_DATAW> found;
        std::size_t next = 0;
    };

    HANDLE Fail(LONG error) {
        lastError_ = error;
        return INVALID_HANDLE_VALUE;
    }
    bool Refuse(LONG error) {
        lastError_ = error;
        return false;
    }

    Device& device_;
    std::map<HANDLE, Search> searches_;
    HANDLE nextHandle_ = 1;
    LONG lastError_ = kErrorSuccess;
};

}  // namespace

std::unique_ptr<FileSearchPort> MakeSimulatedFileSearch(Device& device) {
    return std::make_unique<SimulatedFileSearch>(device);
}
