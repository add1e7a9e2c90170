#pragma once

#include "service/Dictation.h"
#include "service/UsageEntry.h"
#include "tests/support/SessionRig.h"
#include "tests/support/TempFolder.h"

#include <string>
#include <vector>

namespace kavo::testsupport {

// A history record as the pipeline leaves it: inserted, with its audio
// file, dated a minute apart going back from the rig's clock.
inline Dictation dictation(std::string text, std::string app = "Tekstbehandler") {
    static int made = 0;
    Dictation item;
    item.id = Uuid::random();
    item.date = Date{760000000.0 - 60.0 * ++made};
    item.text = std::move(text);
    item.duration = 75.9;
    item.audioFile = item.id.uuidString() + ".m4a";
    item.model = "gpt-transcribe";
    item.language = "da";
    item.app = std::move(app);
    item.inserted = true;
    item.rawText = item.text;
    item.processingMode = "direct";
    return item;
}

inline UsageEntry usageEntry(Date date, double usd, std::optional<std::string> kind,
                             std::optional<TokenUsage> tokens = std::nullopt) {
    UsageEntry entry;
    entry.id = Uuid::random();
    entry.date = date;
    const bool rewrite = kind == "smart";
    entry.model = rewrite ? "gpt-6-luna" : "gpt-transcribe";
    entry.duration = rewrite ? 0 : 90;
    entry.tokens = std::move(tokens);
    entry.estimatedUSD = usd;
    entry.costBasis = rewrite
                          ? (entry.tokens ? "Tekstbehandling · API-tokens" : "Tokens ikke oplyst")
                          : "Lydvarighed";
    entry.kind = std::move(kind);
    return entry;
}

// A transcription call whose usage block reports only its total, or that
// came without one.
inline UsageEntry transcriptionEntry(Date date, double usd,
                                     std::optional<std::int64_t> totalTokens) {
    std::optional<TokenUsage> tokens;
    if (totalTokens) {
        tokens.emplace();
        tokens->totalTokens = totalTokens;
    }
    return usageEntry(date, usd, "transcription", std::move(tokens));
}

// Lays the files out before the session loads them: history.json,
// usage.json and an audio file (playable by the fake player) for every
// record that names one.
inline void layOut(SessionRig& rig, const std::vector<Dictation>& history,
                   const std::vector<UsageEntry>& usage = {}) {
    rig.files.prepare();
    rig.files.write(history, "history.json");
    rig.files.write(usage, "usage.json");
    for (const Dictation& item : history) {
        if (!item.audioFile) continue;
        const auto file = rig.files.audio() / *item.audioFile;
        writeFile(file, "m4a");
        rig.player.playable[file] = item.duration;
    }
}

} // namespace kavo::testsupport
