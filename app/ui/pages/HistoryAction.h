#pragma once

namespace kavo {

// What a history entry's clickable areas and context menu do.
enum class HistoryAction { play, copy, retry, copyDirect, remove };

} // namespace kavo
