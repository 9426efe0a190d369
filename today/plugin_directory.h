// The folder that holds the plug-in's module, from the module's path.
#pragma once

#include "common/wstring.h"

WString PluginDirectory(const WString& modulePath);
