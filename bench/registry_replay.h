// The registry reads a piece of work makes, taken down while it runs and
// made again later straight through the registry port: the floor that work
// is measured against, following whatever the work reads.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/registry.h"

class RegistryRecorder final : public platform::RegistryPort {
public:
    // Passes every call on to `port` and takes down the reads.
    explicit RegistryRecorder(platform::RegistryPort& port) : port_(port) {}

    platform::LONG RegCreateKeyExW(platform::HKEY root, std::u16string_view subKey, platform::HKEY* result) override;
    platform::LONG RegOpenKeyExW(platform::HKEY root, std::u16string_view subKey, platform::HKEY* result) override;
    platform::LONG RegCloseKey(platform::HKEY key) override;
    platform::LONG RegQueryValueExW(platform::HKEY key, std::u16string_view name,
                                    platform::RegistryValue* value) override;
    platform::LONG RegSetValueExW(platform::HKEY key, std::u16string_view name, platform::DWORD type,
                                  const std::uint8_t* data, platform::DWORD size) override;
    platform::LONG RegDeleteValueW(platform::HKEY key, std::u16string_view name) override;
    platform::LONG RegDeleteKeyW(platform::HKEY key, std::u16string_view subKey) override;
    platform::LONG RegEnumKeyExW(platform::HKEY key, platform::DWORD index, platform::DWORD maxChars,
                                 platform::WideText* name) override;
    void BeginChanges() override { port_.BeginChanges(); }
    void EndChanges() override { port_.EndChanges(); }

    // Takes down the reads of `work`: this recorder is the process's
    // registry port while it runs, the port it passes on to after.
    void Record(const std::function<void()>& work);
    // The reads taken down, made again through `port` with keys of their own.
    void Replay(platform::RegistryPort& port) const;
    // How many reads of each kind were taken down, and the changes let pass.
    std::string Summary() const;

private:
    enum class Op { Create, Open, Close, Query, Enum };
    struct Read {
        Op op;
        platform::HKEY key;     // the root or key the call was made on
        platform::HKEY result;  // the key a create or open gave
        std::u16string text;    // the subkey or value name
        platform::DWORD index = 0;
        platform::DWORD maxChars = 0;
    };

    platform::RegistryPort& port_;
    std::vector<Read> reads_;
    int changes_ = 0;
};
