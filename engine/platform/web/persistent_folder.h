#pragma once
// The data folder of the browser build: a folder of the page's in-memory file system
// kept in the browser's IndexedDB. The preference store and the analytics files write
// to it as to a desktop folder (the store's own write-then-rename keeps each record
// whole); after every frame in which a file there changed, the whole folder goes to
// IndexedDB in one transaction, so the stored copy is always one the game had
// finished writing: a page closed during a save keeps the copy before it, and a copy
// the page could not finish is never read back half. Hiding or leaving the page saves
// at once.
#include <functional>
#include <string>

namespace engine::web {

class PersistentFolder {
public:
    // Mounts `path` and reads the stored copy into it; `ready` runs once it is there
    // (also when IndexedDB cannot be opened: the game then runs on an empty folder, and
    // the fault is logged).
    static void Mount(const std::string& path, std::function<void()> ready);
    // Once a frame: saves the folder when a file in it changed since the last save.
    static void SaveIfChanged();
    // Saves now (page hidden or closing).
    static void SaveNow();
    // Saves started and finished, for the page's tests.
    static int savesFinished();
};

}  // namespace engine::web
