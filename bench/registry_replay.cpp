#include "bench/registry_replay.h"

#include <map>

using namespace platform;

LONG RegistryRecorder::RegCreateKeyExW(HKEY root, std::u16string_view subKey, HKEY* result) {
    LONG made = port_.RegCreateKeyExW(root, subKey, result);
    if (made == kErrorSuccess) reads_.push_back({Op::Create, root, *result, std::u16string(subKey)});
    return made;
}

LONG RegistryRecorder::RegOpenKeyExW(HKEY root, std::u16string_view subKey, HKEY* result) {
    LONG opened = port_.RegOpenKeyExW(root, subKey, result);
    reads_.push_back({Op::Open, root, opened == kErrorSuccess ? *result : kNoKey, std::u16string(subKey)});
    return opened;
}

LONG RegistryRecorder::RegCloseKey(HKEY key) {
    reads_.push_back({Op::Close, key, kNoKey, {}});
    return port_.RegCloseKey(key);
}

LONG RegistryRecorder::RegQueryValueExW(HKEY key, std::u16string_view name, RegistryValue* value) {
    reads_.push_back({Op::Query, key, kNoKey, std::u16string(name)});
    return port_.RegQueryValueExW(key, name, value);
}

LONG RegistryRecorder::RegSetValueExW(HKEY key, std::u16string_view name, DWORD type, const std::uint8_t* data,
                                      DWORD size) {
    ++changes_;
    return port_.RegSetValueExW(key, name, type, data, size);
}

LONG RegistryRecorder::RegDeleteValueW(HKEY key, std::u16string_view name) {
    ++changes_;
    return port_.RegDeleteValueW(key, name);
}

LONG RegistryRecorder::RegDeleteKeyW(HKEY key, std::u16string_view subKey) {
    ++changes_;
    return port_.RegDeleteKeyW(key, subKey);
}

LONG RegistryRecorder::RegEnumKeyExW(HKEY key, DWORD index, DWORD maxChars, WideText* name) {
    reads_.push_back({Op::Enum, key, kNoKey, {}, index, maxChars});
    return port_.RegEnumKeyExW(key, index, maxChars, name);
}

void RegistryRecorder::Record(const std::function<void()>& work) {
    InstallRegistry(this);
    work();
    InstallRegistry(&port_);
}

void RegistryRecorder::Replay(RegistryPort& port) const {
    // Keys opened while taking down stand for the keys opened now; the
    // predefined roots stand for themselves.
    std::map<HKEY, HKEY> keys;
    auto now = [&keys](HKEY key) {
        auto found = keys.find(key);
        return found == keys.end() ? key : found->second;
    };
    RegistryValue value;
    WideText name;
    for (const Read& read : reads_) {
        HKEY opened = kNoKey;
        switch (read.op) {
            case Op::Create:
                if (port.RegCreateKeyExW(now(read.key), read.text, &opened) == kErrorSuccess) keys[read.result] = opened;
                break;
            case Op::Open:
                if (port.RegOpenKeyExW(now(read.key), read.text, &opened) == kErrorSuccess) keys[read.result] = opened;
                break;
            case Op::Close: port.RegCloseKey(now(read.key)); break;
            case Op::Query: port.RegQueryValueExW(now(read.key), read.text, &value); break;
            case Op::Enum: port.RegEnumKeyExW(now(read.key), read.index, read.maxChars, &name); break;
        }
    }
}

std::string RegistryRecorder::Summary() const {
    int opens = 0, queries = 0, enums = 0;
    for (const Read& read : reads_) {
        if (read.op == Op::Create || read.op == Op::Open) ++opens;
        if (read.op == Op::Query) ++queries;
        if (read.op == Op::Enum) ++enums;
    }
    return std::to_string(opens) + " key opens, " + std::to_string(queries) + " value reads, " +
           std::to_string(enums) + " subkey reads, " + std::to_string(changes_) + " value writes asked";
}
