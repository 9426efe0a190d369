#include "tray/tray_state.h"

TrayState& Tray() {
    static TrayState state;
    return state;
}
