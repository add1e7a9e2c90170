#pragma once

#include "app/pages/HistoryRow.h"
#include "service/Dictation.h"

namespace kavo {

class LocalFiles;

// What one history entry shows and which of its actions are open.
class HistoryRows {
public:
    struct Context {
        const LocalFiles& files;
        // The entry whose audio is playing, if any.
        const std::optional<Uuid>& playingID;
        // No recording or processing under way: retry and delete are open.
        bool idle = true;
    };

    static HistoryRow make(const Dictation& item, const Context& context);
    // The text "Kopiér direkte tekst" puts on the clipboard.
    static const std::string& directText(const Dictation& item);
};

} // namespace kavo
