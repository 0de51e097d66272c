#pragma once
// Tearing down the game's process-wide data objects when the application object goes.

#include <functional>

/// Destroys the data singletons in the application's order: the level holder, then
/// `emptyShapeCache` (the physics-shape cache, emptied and freed by the caller; may be empty),
/// the overlay table, the sound control, the progress store facade, the global state, the tile
/// table, the bubble catalogue, the shared CSV reader, the level-map table and the UI
/// configuration. Each accessor makes a fresh object if called afterwards.
void destroyDataSingletons(const std::function<void()>& emptyShapeCache);
