// The program's resources and its default registry.
#pragma once

#include <cstddef>

#include "platform/registry_store.h"
#include "platform/resource_module.h"

// Dialogs, menus, menu bars, strings and bitmaps; the program's instance.
extern const ResourceModule HivepadResources;

// The content of a new device registry.
extern const RegistrySeed DefaultRegistry[];
extern const std::size_t DefaultRegistrySize;
