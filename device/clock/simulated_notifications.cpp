// Notification scheduler port on the device's table of pending runs.
// Simulates timed runs (CNT_TIME) only; a trigger of another type or size,
// or with a start time that does not exist, is refused with the null
// handle. Sets and clears are journaled ("notify.set", "notify.clear").
#include "common/wstring.h"
#include "device/core/device.h"
#include "device/clock/device_clock.h"
#include "device/clock/device_scheduler.h"
#include "device/core/simulated_ports.h"

using namespace platform;

namespace {

class SimulatedNotifications final : public NotificationsPort {
public:
    explicit SimulatedNotifications(Device& device) : device_(device) {}

    HNOTIFICATION CeSetUserNotificationEx(HNOTIFICATION existing, const CE_NOTIFICATION_TRIGGER& trigger) override {
        HNOTIFICATION handle = kNoNotification;
        if (trigger.dwSize == kNotificationTriggerSize && trigger.dwType == CNT_TIME &&
            !trigger.lpszApplication.empty()) {
            handle = SchedulePendingRun(device_, existing, trigger.stStartTime, trigger.lpszApplication,
                                        trigger.lpszArguments);
        }
        JournalFields fields = {{"handle", std::to_string(handle)},
                                {"at", JsonString(FormatDeviceTime(trigger.stStartTime))},
                                {"application", JsonString(ToUtf8(trigger.lpszApplication))},
                                {"arguments", JsonString(ToUtf8(trigger.lpszArguments))}};
        if (existing != kNoNotification) fields.emplace_back("replaces", std::to_string(existing));
        if (handle == kNoNotification) fields.emplace_back("result", JsonString("refused"));
        device_.Journal("notify.set", fields);
        return handle;
    }

    bool CeClearUserNotification(HNOTIFICATION handle) override {
        bool cleared = ClearPendingRun(device_, handle);
        device_.Journal("notify.clear", {{"handle", std::to_string(handle)},
                                         {"result", JsonString(cleared ? "cleared" : "not pending")}});
        return cleared;
    }

private:
    Device& device_;
};

}  // namespace

std::unique_ptr<NotificationsPort> MakeSimulatedNotifications(Device& device) {
    return std::make_unique<SimulatedNotifications>(device);
}
