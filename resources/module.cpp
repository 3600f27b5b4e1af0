#include "resources/resources.h"

const ResourceModule HivepadResources = {};
