/*
 * Defines the shared hook table, with every hook empty at first.
 */
#include "browser/ui/browser_hooks.h"

BrowserHookTable BrowserHooks = {nullptr, nullptr, nullptr};
