#include "today/item_state.h"

ItemState& Item() {
    static ItemState state;
    return state;
}
