#include "device/power/power_requests.h"

#include <unistd.h>

#include "device/core/device.h"
#include "device/core/sqlite_db.h"
#include "device/processes/device_processes.h"

using namespace platform;

namespace {

// Devices made before requests were kept get the table on first use.
bool EnsureTable(Device& device) {
    return Exec(device.Db(),
                "CREATE TABLE IF NOT EXISTS power_requests(handle INTEGER PRIMARY KEY AUTOINCREMENT, "
                "pid INTEGER NOT NULL, program TEXT NOT NULL, device TEXT NOT NULL, state INTEGER NOT NULL, "
                "flags INTEGER NOT NULL)");
}

}  // namespace

HPOWERREQ AddPowerRequest(Device& device, const std::string& deviceName, CEDEVICE_POWER_STATE state, DWORD flags) {
    if (!EnsureTable(device)) return 0;
    Statement insert(device.Db(), "INSERT INTO power_requests(pid, program, device, state, flags) VALUES(?, ?, ?, ?, ?)");
    insert.Bind(1, getpid()).Bind(2, device.Program()).Bind(3, deviceName).Bind(4, state).Bind(5, flags);
    if (!insert.Run()) return 0;
    return static_cast<HPOWERREQ>(sqlite3_last_insert_rowid(device.Db()));
}

bool RemovePowerRequest(Device& device, HPOWERREQ handle) {
    if (handle == 0 || !EnsureTable(device)) return false;
    Statement remove(device.Db(), "DELETE FROM power_requests WHERE handle = ? AND pid = ?");
    return remove.Bind(1, handle).Bind(2, getpid()).Run() && sqlite3_changes(device.Db()) == 1;
}

std::vector<PowerRequest> HeldPowerRequests(Device& device) {
    std::vector<PowerRequest> held;
    if (!EnsureTable(device)) return held;
    std::vector<long long> ended;
    {
        Statement query(device.Db(), "SELECT handle, pid, program, device, state, flags FROM power_requests ORDER BY handle");
        while (query.Step()) {
            PowerRequest request{static_cast<HPOWERREQ>(query.Int(0)), query.Int(1), query.Text(2), query.Text(3),
                                 static_cast<CEDEVICE_POWER_STATE>(query.Int(4)), static_cast<DWORD>(query.Int(5))};
            if (ProcessAlive(request.pid)) held.push_back(request);
            else ended.push_back(request.pid);
        }
    }
    // A reader that cannot write leaves them for the next one that can.
    for (long long pid : ended) {
        Statement remove(device.Db(), "DELETE FROM power_requests WHERE pid = ?");
        remove.Bind(1, pid).Run();
    }
    return held;
}

std::string PowerStateName(CEDEVICE_POWER_STATE state) {
    if (state >= D0 && state <= D4) return "D" + std::to_string(state);
    return std::to_string(state);
}
