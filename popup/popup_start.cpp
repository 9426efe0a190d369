#include "popup/popup_start.h"

#include "common/single_instance.h"
#include "popup/popup_dialog.h"

int RunPopup(platform::HINSTANCE instance) {
    // A popup already shown is the one the user wants.
    if (!BringShownToFront(kPopupTitle)) ShowPopup(instance);
    return 0;
}
