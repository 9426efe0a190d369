// Telephony port: line devices (with the cellular extension) and phone
// devices.
//
// Line calls: lineInitializeEx, lineNegotiateAPIVersion, lineGetDevCaps (here
// it hands back the line's name), lineOpen, lineNegotiateExtVersion,
// lineGetEquipmentState, lineSetEquipmentState, lineGetRegisterStatus,
// lineRegister, lineClose, lineShutdown.
// Phone calls: phoneInitializeEx, phoneNegotiateAPIVersion, phoneGetDevCaps
// (the phone's name), phoneOpen, phoneNegotiateExtVersion, phoneSetVolume,
// phoneClose, phoneShutdown.
//
// Results are 0 for success and a negative error code otherwise. The
// requests that complete later (lineSetEquipmentState, lineRegister) return
// a positive request number when they were accepted; nobody waits for their
// completion.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace platform {

using HLINEAPP = std::uint32_t;
using HLINE = std::uint32_t;
using HPHONEAPP = std::uint32_t;
using HPHONE = std::uint32_t;

constexpr DWORD kTapiVersion20 = 0x00020000;
constexpr DWORD kCellularExtVersion = 0x00010000;

// The initialisation block: 24 bytes; option 2 asks for event notification.
struct InitializeExParams {
    DWORD totalSize = 24;
    DWORD options = 0;
};
constexpr DWORD kInitializeUseEvent = 2;

constexpr DWORD LINECALLPRIVILEGE_OWNER = 4;
constexpr DWORD LINEMEDIAMODE_INTERACTIVEVOICE = 0x4;
constexpr DWORD LINEMEDIAMODE_DATAMODEM = 0x10;
constexpr DWORD PHONEPRIVILEGE_OWNER = 2;

// Equipment states of the phone radio.
constexpr DWORD LINEEQUIPSTATE_MINIMUM = 1;
constexpr DWORD LINEEQUIPSTATE_FULL = 5;

// Registration status; 3 is "not registered".
constexpr DWORD LINEREGSTATUS_UNKNOWN = 0;
constexpr DWORD LINEREGSTATUS_HOME = 1;
constexpr DWORD LINEREGSTATUS_ROAM = 2;
constexpr DWORD LINEREGSTATUS_UNREGISTERED = 3;
constexpr DWORD LINEREGMODE_AUTOMATIC = 1;

constexpr DWORD PHONEHOOKSWITCHDEV_HANDSET = 1;

// Errors of the line calls.
constexpr LONG LINEERR_BADDEVICEID = static_cast<LONG>(0x80000002);
constexpr LONG LINEERR_INCOMPATIBLEAPIVERSION = static_cast<LONG>(0x8000000C);
constexpr LONG LINEERR_INVALLINEHANDLE = static_cast<LONG>(0x8000002B);
constexpr LONG LINEERR_NODEVICE = static_cast<LONG>(0x80000046);
constexpr LONG LINEERR_OPERATIONFAILED = static_cast<LONG>(0x80000048);
constexpr LONG LINEERR_OPERATIONUNAVAIL = static_cast<LONG>(0x80000049);
constexpr LONG LINEERR_RESOURCEUNAVAIL = static_cast<LONG>(0x8000004B);
constexpr LONG LINEERR_UNINITIALIZED = static_cast<LONG>(0x80000030);

// Errors of the phone calls: the ones a refused volume request reports.
constexpr LONG PHONEERR_BADDEVICEID = static_cast<LONG>(0x90000004);
constexpr LONG PHONEERR_INCOMPATIBLEAPIVERSION = static_cast<LONG>(0x90000006);
constexpr LONG PHONEERR_INVALHOOKSWITCHDEV = static_cast<LONG>(0x9000000F);
constexpr LONG PHONEERR_INVALPHONEHANDLE = static_cast<LONG>(0x90000013);
constexpr LONG PHONEERR_INVALPHONESTATE = static_cast<LONG>(0x90000014);
constexpr LONG PHONEERR_NOMEM = static_cast<LONG>(0x9000001A);
constexpr LONG PHONEERR_NOTOWNER = static_cast<LONG>(0x9000001B);
constexpr LONG PHONEERR_OPERATIONFAILED = static_cast<LONG>(0x9000001C);
constexpr LONG PHONEERR_OPERATIONUNAVAIL = static_cast<LONG>(0x9000001D);
constexpr LONG PHONEERR_RESOURCEUNAVAIL = static_cast<LONG>(0x9000001F);
constexpr LONG PHONEERR_UNINITIALIZED = static_cast<LONG>(0x90000022);

class TelephonyPort {
public:
    virtual ~TelephonyPort() = default;

    virtual LONG lineInitializeEx(HLINEAPP* app, const WideText& appName, DWORD* deviceCount, DWORD* apiVersion,
                                  const InitializeExParams& params) = 0;
    virtual LONG lineNegotiateAPIVersion(HLINEAPP app, DWORD device, DWORD lowVersion, DWORD highVersion,
                                         DWORD* apiVersion) = 0;
    virtual LONG lineGetDevCaps(HLINEAPP app, DWORD device, DWORD apiVersion, DWORD extVersion,
                                WideText* lineName) = 0;
    virtual LONG lineOpen(HLINEAPP app, DWORD device, HLINE* line, DWORD apiVersion, DWORD extVersion,
                          DWORD callbackInstance, DWORD privileges, DWORD mediaModes) = 0;
    virtual LONG lineNegotiateExtVersion(HLINEAPP app, DWORD device, DWORD apiVersion, DWORD lowVersion,
                                         DWORD highVersion, DWORD* extVersion) = 0;
    virtual LONG lineGetEquipmentState(HLINE line, DWORD* equipmentState, DWORD* radioSupport) = 0;
    virtual LONG lineSetEquipmentState(HLINE line, DWORD equipmentState) = 0;
    virtual LONG lineGetRegisterStatus(HLINE line, DWORD* registerStatus) = 0;
    virtual LONG lineRegister(HLINE line, DWORD registerMode, const WideText& operatorName, DWORD operatorFormat) = 0;
    virtual LONG lineClose(HLINE line) = 0;
    virtual LONG lineShutdown(HLINEAPP app) = 0;

    virtual LONG phoneInitializeEx(HPHONEAPP* app, const WideText& appName, DWORD* deviceCount, DWORD* apiVersion,
                                   const InitializeExParams& params) = 0;
    virtual LONG phoneNegotiateAPIVersion(HPHONEAPP app, DWORD device, DWORD lowVersion, DWORD highVersion,
                                          DWORD* apiVersion) = 0;
    virtual LONG phoneGetDevCaps(HPHONEAPP app, DWORD device, DWORD apiVersion, DWORD extVersion,
                                 WideText* phoneName) = 0;
    virtual LONG phoneOpen(HPHONEAPP app, DWORD device, HPHONE* phone, DWORD apiVersion, DWORD extVersion,
                           DWORD callbackInstance, DWORD privilege) = 0;
    virtual LONG phoneNegotiateExtVersion(HPHONEAPP app, DWORD device, DWORD apiVersion, DWORD lowVersion,
                                          DWORD highVersion, DWORD* extVersion) = 0;
    virtual LONG phoneSetVolume(HPHONE phone, DWORD hookSwitchDevice, DWORD volume) = 0;
    virtual LONG phoneClose(HPHONE phone) = 0;
    virtual LONG phoneShutdown(HPHONEAPP app) = 0;
};

TelephonyPort& Telephony();
void InstallTelephony(TelephonyPort* port);

}  // namespace platform
