// Where a module's resources come from. A deliverable links the compiled
// resource file of its own as two symbols; tools that show another
// deliverable's dialogs read that deliverable's .res from the folder of
// the built programs.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "device/resources/resource_image.h"

class Device;

// The resources linked into this program; an empty image when it has none.
std::shared_ptr<const ResourceImage> LinkedResources();

// bin/NAME.res beside the built programs (`binFolder`, else the folder of
// this executable); null when there is none.
std::shared_ptr<const ResourceImage> ProgramResources(const std::string& name, const std::string& binFolder = "");

// The resources of the module at `devicePath` on the device (a program or
// a library, through the stub that names its built binary): the .res of
// that name beside the binary; null when there is none.
std::shared_ptr<const ResourceImage> ModuleResourcesOnDevice(const Device& device, std::u16string_view devicePath);
