// sim pin|store-pin, fault list|set|clear.
#include <cstdio>

#include "common/sim_pin.h"
#include "common/wstring.h"
#include "device/cli/cli.h"
#include "device/core/device_ports.h"
#include "device/core/faults.h"
#include "device/protection/device_key.h"
#include "device/radio/radio_state.h"

namespace {

// Sets the PIN lock of the simulated SIM card, stores a PIN the way a device program would, and
// switches named faults on and off. Both forms of Sim test their PIN with IsPin, which wants 1 to
// 9 ASCII digits and refuses empty text, so each form admits its own word for "no PIN" beside it.
// Faults are kept as device state items named "fault." plus a name from the kFaults table, where
// an empty value means off. Sim and Fault check names and values themselves before they write.
bool IsPin(const std::string& text) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

int Sim(const std::string& folder, const CliArgs& args) {
    // Both forms need exactly two arguments, so storing no PIN takes an explicit "" on the command
    // line.
    Expect(args.size() == 2 && (args[0] == "pin" || args[0] == "store-pin"), "sim (pin|store-pin) PIN");
    const std::string& pin = args[1];
    if (args[0] == "pin") {
        Expect(pin == "none" || IsPin(pin), "a PIN is 1 to 9 digits, or none");
        auto device = OpenDevice(folder);
        SetSimCardPin(*device, pin == "none" ? std::string() : pin);
        return 0;
    }
    Expect(pin.empty() || IsPin(pin), "a PIN is 1 to 9 digits, or \"\" for none");
    auto device = OpenDevice(folder);  // fails with the device's own error
    // StoreSimPin is given no device and works through this attachment, so the ports must be built
    // before the call and outlive it.
    DevicePorts ports(folder, u"trilune-device");
    if (!StoreSimPin(WString::FromUtf8(pin))) {
        // The key is asked about only after a failure, to add a reason to the message when it has
        // one.
        std::string problem = DeviceKeyProblem(*device);
        Die(1, "cannot store the PIN" + (problem.empty() ? "" : ": " + problem));
    }
    return 0;
}

// Matches the whole name, case included. The result points into the kFaults table, so the caller
// must not free it; null means an unknown name.
const FaultInfo* FindFault(const std::string& name) {
    for (std::size_t i = 0; i < kFaultCount; ++i) {
        if (name == kFaults[i].name) return &kFaults[i];
    }
    return nullptr;
}

int Fault(const std::string& folder, const CliArgs& args) {
    Expect(!args.empty(), "fault list | set NAME [CODE] | clear [NAME]");
    auto device = OpenDevice(folder);
    if (args[0] == "list") {
        Expect(args.size() == 1, "fault list");
        for (std::size_t i = 0; i < kFaultCount; ++i) {
            std::string value = device->State(std::string("fault.") + kFaults[i].name);
            std::printf("%s: %s\n", kFaults[i].name, value.empty() ? "off" : value.c_str());
        }
        return 0;
    }
    if (args[0] == "set") {
        Expect(args.size() >= 2 && args.size() <= 3, "fault set NAME [CODE]");
        const FaultInfo* fault = FindFault(args[1]);
        if (!fault) Usage("unknown fault: " + args[1]);
        // A fault with valueHelp must get a code and one without must not, so both a missing and a
        // surplus value are refused.
        Expect((fault->valueHelp != nullptr) == (args.size() == 3),
               fault->valueHelp ? "fault " + args[1] + " needs a CODE" : "fault " + args[1] + " takes no value");
        std::string value = "on";
        if (args.size() == 3) {
            // Called only for its check, which ends the command on bad input. The text is stored
            // as typed, so 0x10 is listed as 0x10 and not as 16.
            Number(args[2], "code");
            value = args[2];
        }
        device->SetState(std::string("fault.") + fault->name, value);
        return 0;
    }
    if (args[0] == "clear") {
        Expect(args.size() <= 2, "fault clear [NAME]");
        for (std::size_t i = 0; i < kFaultCount; ++i) {
            // One loop serves both forms: without a name every fault is emptied, with a name only
            // the one that matches.
            if (args.size() == 1 || args[1] == kFaults[i].name) device->SetState(std::string("fault.") + kFaults[i].name, "");
        }
        // An unknown name matched nothing in the loop, so no fault has changed when this reports
        // it.
        if (args.size() == 2 && !FindFault(args[1])) Usage("unknown fault: " + args[1]);
        return 0;
    }
    Usage("unknown fault command: " + args[0]);
}

}  // namespace

TRILUNE_CLI_COMMAND(Sim, "sim", 55, R"(  sim pin PIN|none         give the SIM card a PIN lock (kept hashed), or none;
                           the card asks for it at the next radio start
  sim store-pin PIN        store PIN as the product's protected SimPin ("" for
                           no PIN), as the settings program does
        radio and SIM state items: radio.state (1 minimum, 5 full),
        registration (1 home, 3 not registered), sim.lock (0 ready, 2 asks for
        its PIN, 3 blocked), sim.tries, line.names and phone.names (device
        names separated by |), bluetooth.mode (0 off, 1 on, 2 discoverable),
        handset.volume (0-65535); change them with state set
)", Sim);
TRILUNE_CLI_COMMAND(Fault, "fault", 56, R"(  fault list               every fault: NAME: off|on|CODE
  fault set NAME [CODE]    switch a fault on: tapi, line.open, phone.open,
                           negotiate, extversion, equipment, sim,
                           sim.lockstate, sim.unlock CODE, phone.volume CODE,
                           bluetooth
  fault clear [NAME]       switch one fault, or all, off
)", Fault);
