// How a connection waits for another program, and how a program that is
// asked to end stops waiting and stops what it runs.
#pragma once

#include <sqlite3.h>

// Sets the connection's waits: a writer that finds another program writing
// retries for up to the write wait (RegistryStoreSetWriteWait), unless the
// program was asked to stop (RegistryStoreStopWhen).
int ConfigureWaiting(sqlite3* db);
