// Slots and null implementations of the telephony, SIM, Bluetooth and data
// protection ports: without a platform there is no phone, no SIM, no radio
// and nothing can be protected.
#include "platform/bluetooth.h"
#include "platform/data_protection.h"
#include "platform/port_slot.h"
#include "platform/sim.h"
#include "platform/telephony.h"

namespace platform {
namespace {

class NullTelephony final : public TelephonyPort {
public:
    LONG lineInitializeEx(HLINEAPP*, const WideText&, DWORD*, DWORD*, const InitializeExParams&) override {
        return LINEERR_NODEVICE;
    }
    LONG lineNegotiateAPIVersion(HLINEAPP, DWORD, DWORD, DWORD, DWORD*) override { return LINEERR_UNINITIALIZED; }
    LONG lineGetDevCaps(HLINEAPP, DWORD, DWORD, DWORD, WideText*) override { return LINEERR_UNINITIALIZED; }
    LONG lineOpen(HLINEAPP, DWORD, HLINE*, DWORD, DWORD, DWORD, DWORD, DWORD) override { return LINEERR_UNINITIALIZED; }
    LONG lineNegotiateExtVersion(HLINEAPP, DWORD, DWORD, DWORD, DWORD, DWORD*) override { return LINEERR_UNINITIALIZED; }
    LONG lineGetEquipmentState(HLINE, DWORD*, DWORD*) override { return LINEERR_INVALLINEHANDLE; }
    LONG lineSetEquipmentState(HLINE, DWORD) override { return LINEERR_INVALLINEHANDLE; }
    LONG lineGetRegisterStatus(HLINE, DWORD*) override { return LINEERR_INVALLINEHANDLE; }
    LONG lineRegister(HLINE, DWORD, const WideText&, DWORD) override { return LINEERR_INVALLINEHANDLE; }
    LONG lineClose(HLINE) override { return LINEERR_INVALLINEHANDLE; }
    LONG lineShutdown(HLINEAPP) override { return LINEERR_UNINITIALIZED; }
    LONG phoneInitializeEx(HPHONEAPP*, const WideText&, DWORD*, DWORD*, const InitializeExParams&) override {
        return PHONEERR_OPERATIONUNAVAIL;
    }
    LONG phoneNegotiateAPIVersion(HPHONEAPP, DWORD, DWORD, DWORD, DWORD*) override { return PHONEERR_UNINITIALIZED; }
    LONG phoneGetDevCaps(HPHONEAPP, DWORD, DWORD, DWORD, WideText*) override { return PHONEERR_UNINITIALIZED; }
    LONG phoneOpen(HPHONEAPP, DWORD, HPHONE*, DWORD, DWORD, DWORD, DWORD) override { return PHONEERR_UNINITIALIZED; }
    LONG phoneNegotiateExtVersion(HPHONEAPP, DWORD, DWORD, DWORD, DWORD, DWORD*) override {
        return PHONEERR_UNINITIALIZED;
    }
    LONG phoneSetVolume(HPHONE, DWORD, DWORD) override { return PHONEERR_INVALPHONEHANDLE; }
    LONG phoneClose(HPHONE) override { return PHONEERR_INVALPHONEHANDLE; }
    LONG phoneShutdown(HPHONEAPP) override { return PHONEERR_UNINITIALIZED; }
};

class NullSim final : public SimPort {
public:
    HRESULT SimInitialize(DWORD, HSIM*) override { return SIM_E_NOSIM; }
    HRESULT SimGetPhoneLockedState(HSIM, DWORD*) override { return SIM_E_FAIL; }
    HRESULT SimUnlockPhone(HSIM, const WideText&, const WideText*) override { return SIM_E_FAIL; }
    HRESULT SimDeinitialize(HSIM) override { return SIM_E_FAIL; }
};

class NullBluetooth final : public BluetoothPort {
public:
    int BthSetMode(DWORD) override { return -1; }
    int BthGetMode(DWORD*) override { return -1; }
};

class NullDataProtection final : public DataProtectionPort {
public:
    bool CryptProtectData(const Bytes&, const WideText&, const Bytes&, DWORD, Bytes*) override { return false; }
    bool CryptUnprotectData(const Bytes&, const Bytes&, DWORD, Bytes*) override { return false; }
};

PortSlot<TelephonyPort, NullTelephony> telephonySlot;
PortSlot<SimPort, NullSim> simSlot;
PortSlot<BluetoothPort, NullBluetooth> bluetoothSlot;
PortSlot<DataProtectionPort, NullDataProtection> dataProtectionSlot;

}  // namespace

TelephonyPort& Telephony() { return telephonySlot.Get(); }
void InstallTelephony(TelephonyPort* port) { telephonySlot.Install(port); }
SimPort& Sim() { return simSlot.Get(); }
void InstallSim(SimPort* port) { simSlot.Install(port); }
BluetoothPort& Bluetooth() { return bluetoothSlot.Get(); }
void InstallBluetooth(BluetoothPort* port) { bluetoothSlot.Install(port); }
DataProtectionPort& DataProtection() { return dataProtectionSlot.Get(); }
void InstallDataProtection(DataProtectionPort* port) { dataProtectionSlot.Install(port); }

}  // namespace platform
