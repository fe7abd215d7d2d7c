#pragma once
// The save folder in a browser. The page keeps it in memory (the store's
// disk there) and copies it into its IndexedDB after every write the store
// completes; the page loads it back from there before the game starts
// (web/pre.js). A write is durable, and counted as confirmed, only when that
// copy has been committed (Module.escapeSaves.confirmed). Each copy is one
// IndexedDB transaction over the folder as it stands between two frames, so
// IndexedDB always holds one whole state the store left: the last one
// confirmed.
#include "engine/file_system.h"

namespace engine::web {

// The file calls for the save store: the real ones, and after each folder
// sync (the last step of a completed write) a copy to IndexedDB.
FileSystem& SaveFiles();

}  // namespace engine::web
