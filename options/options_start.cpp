#include "options/options_start.h"

#include "common/single_instance.h"
#include "options/profile_page.h"

int RunOptions(platform::HINSTANCE instance) {
    // A page already open is the one the user wants, with the dialog it
    // has open.
    if (!BringShownToFront(kOptionsTitle)) ShowProfilePage(instance);
    return 0;
}
