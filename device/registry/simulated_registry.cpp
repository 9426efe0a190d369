// Registry port on the device's registry.db. Handles are numbers private to
// this process, each naming one key row; the predefined roots are always
// open. A group of changes is one write transaction.
#include <map>
#include <memory>

#include "device/core/device.h"
#include "device/core/simulated_ports.h"
#include "device/core/sqlite_db.h"
#include "device/registry/registry_store.h"

using namespace platform;

namespace {

class SimulatedRegistry final : public RegistryPort {
public:
    explicit SimulatedRegistry(Device& device) : store_(device) {}

    LONG RegCreateKeyExW(HKEY root, std::u16string_view subKey, HKEY* result) override {
        return Open(root, subKey, result, true);
    }
    LONG RegOpenKeyExW(HKEY root, std::u16string_view subKey, HKEY* result) override {
        return Open(root, subKey, result, false);
    }
    LONG RegCloseKey(HKEY key) override {
        if (RegistryStore::RootId(key)) return kErrorSuccess;
        return handles_.erase(key) ? kErrorSuccess : kErrorInvalidHandle;
    }
    LONG RegQueryValueExW(HKEY key, std::u16string_view name, RegistryValue* value) override {
        std::int64_t id = KeyId(key);
        if (!id) return kErrorInvalidHandle;
        return store_.Query(id, name, value);
    }
    LONG RegSetValueExW(HKEY key, std::u16string_view name, DWORD type, const std::uint8_t* data,
                        DWORD size) override {
        std::int64_t id = KeyId(key);
        if (!id) return kErrorInvalidHandle;
        if (!data && size) return kErrorInvalidParameter;
        return store_.Set(id, name, type, data, size);
    }
    LONG RegDeleteValueW(HKEY key, std::u16string_view name) override {
        std::int64_t id = KeyId(key);
        if (!id) return kErrorInvalidHandle;
        return store_.DeleteValue(id, name);
    }
    LONG RegDeleteKeyW(HKEY key, std::u16string_view subKey) override {
        std::int64_t id = KeyId(key);
        if (!id) return kErrorInvalidHandle;
        return store_.DeleteKey(id, subKey);
    }
    LONG RegEnumKeyExW(HKEY key, DWORD index, DWORD maxChars, WideText* name) override {
        std::int64_t id = KeyId(key);
        if (!id) return kErrorInvalidHandle;
        WideText fetched;
        LONG result = store_.EnumKey(id, index, &fetched);
        if (result != kErrorSuccess) return result;
        if (fetched.size() + 1 > maxChars) return kErrorMoreData;
        *name = fetched;
        return kErrorSuccess;
    }
    // A group that cannot take the write lock (a read-only device) leaves
    // each change to its own transaction, as without a group.
    void BeginChanges() override {
        if (groupDepth_++ > 0) return;
        group_ = std::make_unique<WriteTransaction>(store_.Owner().Db());
        if (!group_->Ok()) group_.reset();
    }
    void EndChanges() override {
        if (groupDepth_ == 0 || --groupDepth_ > 0) return;
        if (group_) group_->Commit();
        group_.reset();
    }

private:
    std::int64_t KeyId(HKEY key) const {
        if (std::int64_t root = RegistryStore::RootId(key)) return root;
        auto found = handles_.find(key);
        return found == handles_.end() ? 0 : found->second;
    }

    LONG Open(HKEY root, std::u16string_view subKey, HKEY* result, bool create) {
        std::int64_t parent = KeyId(root);
        if (!parent) return kErrorInvalidHandle;
        std::int64_t id = 0;
        LONG opened = create ? store_.CreateKey(parent, subKey, &id) : store_.OpenKey(parent, subKey, &id);
        if (opened != kErrorSuccess) return opened;
        HKEY handle = nextHandle_++;
        handles_[handle] = id;
        *result = handle;
        return kErrorSuccess;
    }

    RegistryStore store_;
    std::map<HKEY, std::int64_t> handles_;
    HKEY nextHandle_ = 0x100;
    int groupDepth_ = 0;
    std::unique_ptr<WriteTransaction> group_;
};

}  // namespace

std::unique_ptr<RegistryPort> MakeSimulatedRegistry(Device& device) {
    return std::make_unique<SimulatedRegistry>(device);
}
