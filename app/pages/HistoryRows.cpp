/*
 * Builds one HistoryRow from a stored dictation and the session's view of it (its files, the entry
 * playing, whether it is idle), deciding the shown text, the badges, the audio button and which
 * actions are open.
 */
#include "app/pages/HistoryRows.h"

#include "app/pages/HistoryTexts.h"
#include "dictation/Elapsed.h"
#include "service/DanishInteger.h"
#include "service/LocalFiles.h"
#include "service/PlainText.h"

namespace kavo {

HistoryRow HistoryRows::make(const Dictation& item, const Context& context) {
    HistoryRow row;
    row.id = item.id;
    row.date = item.date;
    row.app = item.app;
    // The failure is shown only when no text survived; an entry with both text and a failure shows
    // its text.
    row.failed = item.text.empty() && item.failure.has_value();
    row.text = row.failed ? *item.failure : item.text;

    const bool rewriteFailed = item.processingFailure.has_value();
    // The smart badge is dropped when the rewrite failed, so such a row carries only the inserted
    // or manual badge.
    if (item.processingMode == "smart" && !rewriteFailed)
        row.badges.emplace_back(HistoryTexts::smartBadge);
    row.badges.emplace_back(item.inserted ? HistoryTexts::insertedBadge
                                          : HistoryTexts::manualBadge);
    row.duration = elapsed(item.duration);
    row.words = DanishInteger::format(static_cast<std::int64_t>(item.words())) +
                std::string(HistoryTexts::wordsSuffix);

    const bool hasAudio = item.audioFile && context.files.audioURL(*item.audioFile).has_value();
    // Playing wins over the file check, so the entry now playing shows Stop.
    if (context.playingID == item.id) {
        row.audio = HistoryRow::Audio::playing;
        row.audioLabel = HistoryTexts::stop;
    } else if (hasAudio) {
        row.audio = HistoryRow::Audio::playable;
        row.audioLabel = HistoryTexts::play;
    } else {
        row.audio = HistoryRow::Audio::none;
        row.audioLabel = HistoryTexts::noAudio;
    }

    row.canCopy = !item.text.empty();
    // Retrying needs the stored audio and an idle session; deleting needs only an idle session.
    row.canRetry = hasAudio && context.idle;
    row.canDelete = context.idle;
    if (rewriteFailed) {
        row.processingNote = std::string(HistoryTexts::processingFailed);
        row.canCopyDirect = !directText(item).empty();
    }
    return row;
}

// The raw transcript when one was kept, otherwise the final text; the reference points into item,
// which must outlive it.
const std::string& HistoryRows::directText(const Dictation& item) {
    return item.rawText ? *item.rawText : item.text;
}

} // namespace kavo
