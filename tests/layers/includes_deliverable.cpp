// The simulator reaching into a deliverable's code: must not compile.
#include "options/dialog_layout.h"
