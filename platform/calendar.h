// Calendar port: the platform's appointment object model, flattened into
// calls on numbered objects.
//
// Calls, in the order a reader makes them: CoInitializeEx, CoCreateInstance
// (the application object), Logon, GetDefaultFolder, Items (the folder's
// item collection), Count, Item (1-based), then per appointment Start, End
// (variant dates, see VariantTimeToSystemTime in clock.h), BusyStatus,
// MeetingStatus, Categories; Release of every object obtained, Logoff,
// CoUninitialize.
//
// Every call returns S_OK or a failure code (negative); on failure the
// outputs are left untouched. An object number is valid until released;
// zero names no object ("null").
#pragma once

#include <cstdint>

#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/types.h"

namespace platform {

constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003);
constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0);
constexpr bool FAILED(HRESULT result) { return result < 0; }

struct GUID {
    std::uint32_t data1;
    std::uint16_t data2;
    std::uint16_t data3;
    std::uint8_t data4[8];
};
constexpr bool operator==(const GUID& a, const GUID& b) {
    if (a.data1 != b.data1 || a.data2 != b.data2 || a.data3 != b.data3) return false;
    for (int i = 0; i < 8; ++i) {
        if (a.data4[i] != b.data4[i]) return false;
    }
    return true;
}

// The application object and the interface the product asks it for.
constexpr GUID CLSID_Application = {0x05058F23, 0x20BE, 0x11D2, {0x8F, 0x18, 0x00, 0x00, 0xF8, 0x7A, 0x43, 0x35}};
constexpr GUID IID_IPOutlookApp = {0x05058F22, 0x20BE, 0x11D2, {0x8F, 0x18, 0x00, 0x00, 0xF8, 0x7A, 0x43, 0x35}};

constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD COINIT_MULTITHREADED = 0x0;

constexpr int olFolderCalendar = 9;

// BusyStatus values.
constexpr long olFree = 0;
constexpr long olTentative = 1;
constexpr long olBusy = 2;
constexpr long olOutOfOffice = 3;
// MeetingStatus values.
constexpr long olNonMeeting = 0;
constexpr long olMeeting = 1;
constexpr long olMeetingCanceled = 5;

using PoomObject = std::uint32_t;
constexpr PoomObject kNoObject = 0;

class CalendarPort {
public:
    virtual ~CalendarPort() = default;
    virtual HRESULT CoInitializeEx(DWORD flags) = 0;
    virtual void CoUninitialize() = 0;
    virtual HRESULT CoCreateInstance(const GUID& classId, DWORD context, const GUID& interfaceId,
                                     PoomObject* application) = 0;
    virtual HRESULT Logon(PoomObject application, HWND window) = 0;
    virtual HRESULT Logoff(PoomObject application) = 0;
    virtual HRESULT GetDefaultFolder(PoomObject application, int folderId, PoomObject* folder) = 0;
    // May succeed with a null collection.
    virtual HRESULT Items(PoomObject folder, PoomObject* items) = 0;
    virtual HRESULT Count(PoomObject items, int* count) = 0;
    virtual HRESULT Item(PoomObject items, int index, PoomObject* appointment) = 0;
    virtual HRESULT Start(PoomObject appointment, DATE* start) = 0;
    virtual HRESULT End(PoomObject appointment, DATE* end) = 0;
    virtual HRESULT BusyStatus(PoomObject appointment, long* status) = 0;
    virtual HRESULT MeetingStatus(PoomObject appointment, long* status) = 0;
    virtual HRESULT Categories(PoomObject appointment, WideText* categories) = 0;
    virtual void Release(PoomObject object) = 0;
};

CalendarPort& Calendar();
void InstallCalendar(CalendarPort* port);

}  // namespace platform
