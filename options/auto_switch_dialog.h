// The timetable editor: the three entries of the weekly timetable, each a
// profile, a time of day and its weekdays. OK stores the three and hands
// every active entry to the scheduler (its first run from now on); the
// engine schedules each run after that.
#pragma once

#include "platform/messages.h"
#include "platform/types.h"

// Returns IDOK when the entries were stored, IDCANCEL otherwise. The page
// has nothing to do afterwards.
platform::INT_PTR ShowAutoSwitch(platform::HWND owner);
