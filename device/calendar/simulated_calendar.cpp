// Calendar port on the device's calendar.ics. The file is read at Logon;
// a file that cannot be read or is not a calendar fails the logon. Objects
// are numbers private to this process. Simulates the application object,
// the calendar folder (9) and its appointments' Start, End, BusyStatus,
// MeetingStatus and Categories; every other folder fails.
#include <map>
#include <vector>

#include "common/wstring.h"
#include "device/core/device.h"
#include "device/calendar/calendar_module.h"
#include "device/clock/device_clock.h"
#include "device/core/simulated_ports.h"

using namespace platform;

namespace {

// Serves the device's calendar through the COM-style calls of CalendarPort. A caller goes through
// CoInitializeEx, CoCreateInstance, Logon, GetDefaultFolder and Items in that order, then takes
// appointments from Item and reads their fields. Logon loads calendar_ and fixes the moment now_,
// on which the later calls rest until Logoff drops the calendar. Application, folder and items
// handles are entries in objects_, while an appointment's handle is its index plus an offset and
// needs no entry.
class SimulatedCalendar final : public CalendarPort {
public:
    explicit SimulatedCalendar(Device& device) : device_(device) {}

    // Calls are counted, so CoCreateInstance keeps working until as many CoUninitialize calls have
    // come. A repeated call returns S_OK like the first.
    HRESULT CoInitializeEx(DWORD) override {
        ++initialized_;
        return S_OK;
    }
    void CoUninitialize() override {
        // An unmatched call leaves the count at 0. At -1 the count would pass the test in
        // CoCreateInstance, and the next CoInitializeEx would bring it to 0, where creation fails.
        if (initialized_ > 0) --initialized_;
    }
    HRESULT CoCreateInstance(const GUID& classId, DWORD, const GUID& interfaceId, PoomObject* application) override {
        if (initialized_ == 0) return CO_E_NOTINITIALIZED;
        if (!(classId == CLSID_Application) || !(interfaceId == IID_IPOutlookApp)) return E_FAIL;
        *application = New(Kind::Application);
        return S_OK;
    }
    HRESULT Logon(PoomObject application, HWND) override {
        if (!Is(application, Kind::Application)) return E_INVALIDARG;
        std::string error;
        const CalendarModule* module = LoadCalendarModule(&error);
        if (!module) return E_FAIL;
        // Assigned before it is tested, so a failed open in a second Logon also drops the calendar
        // of the first. The text in error goes no further; the caller gets E_FAIL.
        calendar_ = module->open(device_, &error);
        if (!calendar_) return E_FAIL;
        SYSTEMTIME now = DeviceLocalTime(device_);
        // The moment is cut to the whole minute: 10:15:42 becomes 10:15:00. It then stays fixed
        // until the next Logon, so Start and End of a recurring appointment are asked for at the
        // same moment.
        now.wSecond = 0;
        now.wMilliseconds = 0;
        // A clock time that does not convert counts as moment 0 and does not fail the logon.
        now_ = ToFileTime(now).value_or(0);
        return S_OK;
    }
    // Handles stay in objects_, but those of folders, items and appointments are refused from here
    // on because their methods also need calendar_. The application handle can be used to log on
    // again.
    HRESULT Logoff(PoomObject application) override {
        if (!Is(application, Kind::Application) || !calendar_) return E_FAIL;
        calendar_.reset();
        return S_OK;
    }
    HRESULT GetDefaultFolder(PoomObject application, int folderId, PoomObject* folder) override {
        if (!Is(application, Kind::Application) || !calendar_ || folderId != olFolderCalendar) return E_FAIL;
        *folder = New(Kind::Folder);
        return S_OK;
    }
    // The new handle keeps no link to its folder: Count and Item read calendar_ directly. Each
    // call adds an entry that stays until Release.
    HRESULT Items(PoomObject folder, PoomObject* items) override {
        if (!Is(folder, Kind::Folder) || !calendar_) return E_FAIL;
        *items = New(Kind::Items);
        return S_OK;
    }
    HRESULT Count(PoomObject items, int* count) override {
        if (!Is(items, Kind::Items) || !calendar_) return E_FAIL;
        *count = calendar_->Count();
        return S_OK;
    }
    // The caller counts from 1 and the calendar from 0: index 1 gives 0x10000000, index 3 gives
    // 0x10000002. The same index gives the same handle each time.
    HRESULT Item(PoomObject items, int index, PoomObject* appointment) override {
        if (!Is(items, Kind::Items) || !calendar_ || index < 1 || index > calendar_->Count()) return E_INVALIDARG;
        *appointment = kFirstAppointment + static_cast<PoomObject>(index - 1);
        return S_OK;
    }
    HRESULT Start(PoomObject appointment, DATE* start) override { return Date(appointment, true, start); }
    HRESULT End(PoomObject appointment, DATE* end) override { return Date(appointment, false, end); }
    HRESULT BusyStatus(PoomObject appointment, long* status) override {
        int item = Appointment(appointment);
        if (item < 0) return E_INVALIDARG;
        *status = calendar_->BusyStatus(item);
        return S_OK;
    }
    HRESULT MeetingStatus(PoomObject appointment, long* status) override {
        int item = Appointment(appointment);
        if (item < 0) return E_INVALIDARG;
        *status = calendar_->MeetingStatus(item);
        return S_OK;
    }
    HRESULT Categories(PoomObject appointment, WideText* categories) override {
        int item = Appointment(appointment);
        if (item < 0) return E_INVALIDARG;
        *categories = FromUtf8(calendar_->Categories(item));
        return S_OK;
    }
    // Appointments are numbered by their place in the calendar and hold
    // nothing to give back.
    void Release(PoomObject object) override {
        // Erasing a number that is not in the map does nothing, so a second Release has no effect.
        if (object < kFirstAppointment) objects_.erase(object);
    }

private:
    enum class Kind { Application, Folder, Items };
    // Object numbers from here on are appointments, by item.
    static constexpr PoomObject kFirstAppointment = 0x10000000;

    // Numbers go up from 1 and are not used again after Release, so an old handle does not come to
    // mean a newer object. They have to stay below kFirstAppointment, from where on Release and
    // Appointment take a number for an appointment.
    PoomObject New(Kind kind) {
        PoomObject id = nextObject_++;
        objects_[id] = kind;
        return id;
    }
    bool Is(PoomObject id, Kind kind) const {
        auto found = objects_.find(id);
        // An unknown id is simply not found; looking it up with objects_[id] would insert it as
        // Kind::Application, the first value of the enum.
        return found != objects_.end() && found->second == kind;
    }
    // The item of an appointment object, -1 for anything else.
    int Appointment(PoomObject id) const {
        // calendar_ is tested first because Count is read through it, which also lets callers take
        // -1 as "not logged on". With three items, 0x10000000 to 0x10000002 pass.
        if (!calendar_ || id < kFirstAppointment ||
            id - kFirstAppointment >= static_cast<PoomObject>(calendar_->Count())) {
            return -1;
        }
        return static_cast<int>(id - kFirstAppointment);
    }
    // Shared by Start and End. A handle that is no appointment gives E_INVALIDARG, an appointment
    // without usable times E_FAIL, and *date is written on success alone.
    HRESULT Date(PoomObject appointment, bool start, DATE* date) {
        int item = Appointment(appointment);
        if (item < 0) return E_INVALIDARG;
        auto times = calendar_->Times(item, now_);
        if (!times) return E_FAIL;
        auto value = ToVariantDate(start ? times->start : times->end);
        if (!value) return E_FAIL;
        *date = *value;
        return S_OK;
    }

    // Held by reference and read again at each Logon, so the device must outlive this object.
    Device& device_;
    int initialized_ = 0;
    std::unique_ptr<CalendarModel> calendar_;
    FILETIME now_ = 0;
    std::map<PoomObject, Kind> objects_;
    PoomObject nextObject_ = 1;
};

}  // namespace

std::unique_ptr<CalendarPort> MakeSimulatedCalendar(Device& device) {
    return std::make_unique<SimulatedCalendar>(device);
}
