// The device's implementation of every port, one factory per service. Each
// works on one open Device of this process.
#pragma once

#include <memory>
#include <string>

#include "platform/bluetooth.h"
#include "platform/calendar.h"
#include "platform/clock.h"
#include "platform/data_protection.h"
#include "platform/file_search.h"
#include "platform/locale.h"
#include "platform/message_box.h"
#include "platform/notifications.h"
#include "platform/power.h"
#include "platform/processes.h"
#include "platform/registry.h"
#include "platform/shortcuts.h"
#include "platform/sim.h"
#include "platform/sound.h"
#include "platform/telephony.h"
#include "platform/wave_out.h"

class Device;

std::unique_ptr<platform::RegistryPort> MakeSimulatedRegistry(Device& device);
std::unique_ptr<platform::ProcessesPort> MakeSimulatedProcesses(Device& device, std::u16string modulePath);
std::unique_ptr<platform::MessageBoxPort> MakeSimulatedMessageBoxes(Device& device);
std::unique_ptr<platform::ClockPort> MakeSimulatedClock(Device& device);
std::unique_ptr<platform::LocalePort> MakeSimulatedLocale(Device& device);
std::unique_ptr<platform::WaveOutPort> MakeSimulatedWaveOut(Device& device);
std::unique_ptr<platform::SoundPort> MakeSimulatedSound(Device& device);
std::unique_ptr<platform::PowerPort> MakeSimulatedPower(Device& device);
std::unique_ptr<platform::TelephonyPort> MakeSimulatedTelephony(Device& device);
std::unique_ptr<platform::SimPort> MakeSimulatedSim(Device& device);
std::unique_ptr<platform::BluetoothPort> MakeSimulatedBluetooth(Device& device);
std::unique_ptr<platform::DataProtectionPort> MakeSimulatedDataProtection(Device& device);
std::unique_ptr<platform::NotificationsPort> MakeSimulatedNotifications(Device& device);
std::unique_ptr<platform::CalendarPort> MakeSimulatedCalendar(Device& device);
std::unique_ptr<platform::ShortcutsPort> MakeSimulatedShortcuts(Device& device);
std::unique_ptr<platform::FileSearchPort> MakeSimulatedFileSearch(Device& device);
