// The one Qt application object of a process that draws: made on first use,
// on the offscreen platform unless the process chose another.
#pragma once

void EnsureQtApplication();
