// Where files written in memory are not yet kept: in a browser the file system is memory, and
// the player's folder is copied into the page's persistent storage (IndexedDB) by the page.
#pragma once

namespace tw {

/// Asks for what was just written to be kept beyond this session. On the desktop a completed
/// atomic write is already on disk and this does nothing; in a browser it starts the page's
/// copy of the player's folder into IndexedDB (asynchronous; the page runs one copy at a time
/// and one more after it when asked meanwhile, so the last write is always stored).
void keepWrittenFiles();

}  // namespace tw
