// The notification scheduler's slot; without a backend nothing is ever
// scheduled.
#include "platform/notifications.h"

#include "platform/port_slot.h"

namespace platform {
namespace {

class NullNotifications final : public NotificationsPort {
public:
    HNOTIFICATION CeSetUserNotificationEx(HNOTIFICATION, const CE_NOTIFICATION_TRIGGER&) override {
        return kNoNotification;
    }
    bool CeClearUserNotification(HNOTIFICATION) override { return false; }
};

PortSlot<NotificationsPort, NullNotifications> slot;

}  // namespace

NotificationsPort& Notifications() { return slot.Get(); }
void InstallNotifications(NotificationsPort* port) { slot.Install(port); }

}  // namespace platform
