// Where the installed implementation of one port lives. Until a backend
// installs its own, calls go to the port's null implementation, which fails
// or does nothing, so product code runs silently without any platform.
//
// A port's .cpp defines its null implementation and one slot:
//   namespace { PortSlot<ClockPort, NullClock> slot; }
//   ClockPort& Clock() { return slot.Get(); }
//   void InstallClock(ClockPort* port) { slot.Install(port); }
#pragma once

namespace platform {

template <typename Port, typename Null>
class PortSlot {
public:
    Port& Get() { return installed_ ? *installed_ : fallback_; }
    void Install(Port* port) { installed_ = port; }

private:
    Null fallback_;
    Port* installed_ = nullptr;
};

}  // namespace platform
