// The entry point of libtrilune-calendar.so: the calendar model behind the
// module's interface. Everything else in the module is hidden.
#include <memory>

#include "device/calendar/calendar_module.h"
#include "device/calendar/device_calendar.h"

namespace {

class LoadedCalendar final : public CalendarModel {
public:
    explicit LoadedCalendar(std::unique_ptr<DeviceCalendar> calendar) : calendar_(std::move(calendar)) {}

    int Count() const override { return calendar_->Count(); }
    std::optional<AppointmentTimes> Times(int item, platform::FILETIME now) override {
        return calendar_->Times(item, now);
    }
    long BusyStatus(int item) const override { return calendar_->BusyStatus(item); }
    long MeetingStatus(int item) const override { return calendar_->MeetingStatus(item); }
    std::string Categories(int item) const override { return calendar_->Categories(item); }
    std::string Summary(int item) const override { return calendar_->Summary(item); }
    std::string WithEvent(const DeviceCalendar::NewEvent& event) const override {
        return calendar_->WithEvent(event);
    }

private:
    std::unique_ptr<DeviceCalendar> calendar_;
};

std::unique_ptr<CalendarModel> Open(const Device& device, std::string* error) {
    auto calendar = DeviceCalendar::Open(device, error);
    if (!calendar) return nullptr;
    return std::make_unique<LoadedCalendar>(std::move(calendar));
}

const CalendarModule kModule{Open, WriteCalendarFile, CalendarFilePath};

}  // namespace

extern "C" __attribute__((visibility("default"))) const CalendarModule* TriluneCalendarModule() { return &kModule; }
