/*
 * Holds one seed row, the key Software below HKEY_LOCAL_MACHINE with no value name or data, and a
 * row count that follows the array.
 */
#include "platform/registry.h"
#include "resources/resources.h"

const RegistrySeed DefaultRegistry[] = {
    {u"HKEY_LOCAL_MACHINE\\Software", nullptr, REG_NONE, nullptr, 0},
};
const std::size_t DefaultRegistrySize = sizeof DefaultRegistry / sizeof DefaultRegistry[0];
