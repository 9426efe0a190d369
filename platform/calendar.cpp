// The calendar's slot; without a backend no session can be started.
#include "platform/calendar.h"

#include "platform/port_slot.h"

namespace platform {
namespace {

// Stands in for the calendar while no backend is installed: each call with a result answers
// E_FAIL, which is negative, so FAILED() already holds at CoInitializeEx. Output pointers are
// never written, as the port's contract requires, so a caller must check the result before using a
// count, date or object number.
class NullCalendar final : public CalendarPort {
public:
    HRESULT CoInitializeEx(DWORD) override { return E_FAIL; }
    void CoUninitialize() override {}
    HRESULT CoCreateInstance(const GUID&, DWORD, const GUID&, PoomObject*) override { return E_FAIL; }
    HRESULT Logon(PoomObject, HWND) override { return E_FAIL; }
    HRESULT Logoff(PoomObject) override { return E_FAIL; }
    HRESULT GetDefaultFolder(PoomObject, int, PoomObject*) override { return E_FAIL; }
    HRESULT Items(PoomObject, PoomObject*) override { return E_FAIL; }
    HRESULT Count(PoomObject, int*) override { return E_FAIL; }
    HRESULT Item(PoomObject, int, PoomObject*) override { return E_FAIL; }
    HRESULT Start(PoomObject, DATE*) override { return E_FAIL; }
    HRESULT End(PoomObject, DATE*) override { return E_FAIL; }
    HRESULT BusyStatus(PoomObject, long*) override { return E_FAIL; }
    HRESULT MeetingStatus(PoomObject, long*) override { return E_FAIL; }
    HRESULT Categories(PoomObject, WideText*) override { return E_FAIL; }
    // Nothing to free, since no call above hands out an object number.
    void Release(PoomObject) override {}
};

// Internal linkage leaves Calendar() and InstallCalendar() as the only ways to reach this shared
// slot.
PortSlot<CalendarPort, NullCalendar> slot;

}  // namespace

CalendarPort& Calendar() { return slot.Get(); }
void InstallCalendar(CalendarPort* port) { slot.Install(port); }

}  // namespace platform
