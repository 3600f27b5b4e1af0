#include "browser/browser_hooks.h"

BrowserHookTable BrowserHooks = {nullptr, nullptr, nullptr};
