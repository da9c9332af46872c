#pragma once
// The browser's side of the preference store (prefs_indexeddb.cpp): values
// live in an IndexedDB database, read whole before main() runs (pre.js) and
// written one transaction a value.

namespace web {

// Writes handed to the browser and not yet committed. The main loop holds the
// next frame until there are none, so that every write is stored before the
// game goes on.
int PrefWritesInFlight();

}  // namespace web
