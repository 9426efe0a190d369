// The slots and null implementations of the first ports: registry,
// processes, message boxes, clock, locale, wave output and power manager.
#include "platform/clock.h"
#include "platform/locale.h"
#include "platform/message_box.h"
#include "platform/port_slot.h"
#include "platform/power.h"
#include "platform/processes.h"
#include "platform/registry.h"
#include "platform/wave_out.h"

namespace platform {
namespace {

class NullRegistry final : public RegistryPort {
public:
    LONG RegCreateKeyExW(HKEY, std::u16string_view, HKEY*) override { return kErrorAccessDenied; }
    LONG RegOpenKeyExW(HKEY, std::u16string_view, HKEY*) override { return kErrorFileNotFound; }
    LONG RegCloseKey(HKEY) override { return kErrorInvalidHandle; }
    LONG RegQueryValueExW(HKEY, std::u16string_view, RegistryValue*) override { return kErrorInvalidHandle; }
    LONG RegSetValueExW(HKEY, std::u16string_view, DWORD, const std::uint8_t*, DWORD) override {
        return kErrorInvalidHandle;
    }
    LONG RegDeleteValueW(HKEY, std::u16string_view) override { return kErrorInvalidHandle; }
    LONG RegDeleteKeyW(HKEY, std::u16string_view) override { return kErrorInvalidHandle; }
    LONG RegEnumKeyExW(HKEY, DWORD, DWORD, WideText*) override { return kErrorInvalidHandle; }
    void BeginChanges() override {}
    void EndChanges() override {}
};

class NullProcesses final : public ProcessesPort {
public:
    bool CreateProcessW(const WideText&, const WideText&) override { return false; }
    WideText GetModuleFileNameW() override { return {}; }
    WideText GetModuleFileNameW(HINSTANCE) override { return {}; }
};

class NullMessageBoxes final : public MessageBoxPort {
public:
    int MessageBoxW(HWND, const WideText&, const WideText&, DWORD flags) override {
        return (flags & 0xF) == MB_YESNO ? IDNO : IDCANCEL;
    }
};

class NullClock final : public ClockPort {
public:
    SYSTEMTIME GetLocalTime() override { return SYSTEMTIME{2000, 1, 6, 1, 0, 0, 0, 0}; }
    bool SystemTimeToFileTime(const SYSTEMTIME&, FILETIME*) override { return false; }
    bool FileTimeToSystemTime(FILETIME, SYSTEMTIME*) override { return false; }
    bool VariantTimeToSystemTime(DATE, SYSTEMTIME*) override { return false; }
};

class NullLocale final : public LocalePort {
public:
    LANGID GetUserDefaultLangID() override { return 0x0409; }
};

class NullWaveOut final : public WaveOutPort {
public:
    DWORD waveOutGetNumDevs() override { return 0; }
    MMRESULT waveOutOpen(DWORD, const WAVEFORMATEX&, HWAVEOUT*) override { return MMSYSERR_BADDEVICEID; }
    MMRESULT waveOutSetVolume(DWORD, DWORD) override { return MMSYSERR_BADDEVICEID; }
    MMRESULT waveOutClose(HWAVEOUT) override { return MMSYSERR_INVALHANDLE; }
};

// No power manager: no request is made, and nothing needs releasing.
class NullPower final : public PowerPort {
public:
    HPOWERREQ SetPowerRequirement(const WideText&, CEDEVICE_POWER_STATE, DWORD, const WideText&, DWORD) override {
        return 0;
    }
    DWORD ReleasePowerRequirement(HPOWERREQ) override { return static_cast<DWORD>(kErrorInvalidHandle); }
    void SystemIdleTimerReset() override {}
};

PortSlot<RegistryPort, NullRegistry> registrySlot;
PortSlot<ProcessesPort, NullProcesses> processesSlot;
PortSlot<MessageBoxPort, NullMessageBoxes> messageBoxSlot;
PortSlot<ClockPort, NullClock> clockSlot;
PortSlot<LocalePort, NullLocale> localeSlot;
PortSlot<WaveOutPort, NullWaveOut> waveOutSlot;
PortSlot<PowerPort, NullPower> powerSlot;

}  // namespace

RegistryPort& Registry() { return registrySlot.Get(); }
void InstallRegistry(RegistryPort* port) { registrySlot.Install(port); }
ProcessesPort& Processes() { return processesSlot.Get(); }
void InstallProcesses(ProcessesPort* port) { processesSlot.Install(port); }
MessageBoxPort& MessageBoxes() { return messageBoxSlot.Get(); }
void InstallMessageBoxes(MessageBoxPort* port) { messageBoxSlot.Install(port); }
ClockPort& Clock() { return clockSlot.Get(); }
void InstallClock(ClockPort* port) { clockSlot.Install(port); }
LocalePort& Locale() { return localeSlot.Get(); }
void InstallLocale(LocalePort* port) { localeSlot.Install(port); }
WaveOutPort& WaveOut() { return waveOutSlot.Get(); }
void InstallWaveOut(WaveOutPort* port) { waveOutSlot.Install(port); }
PowerPort& Power() { return powerSlot.Get(); }
void InstallPower(PowerPort* port) { powerSlot.Install(port); }

}  // namespace platform
