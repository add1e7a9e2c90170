#pragma once

#include "service/Dictation.h"
#include "service/UsageEntry.h"
#include "tests/app/HistoryFixture.h"
#include "tests/app/ShellRig.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kavo::testsupport {

// The session behind the Voice, Smart tekst and API pages, with helpers
// that lay out history and ledger files before the session loads them and
// read back what reached "preferences.json".
struct VoicePagesRig : ShellRig {
    static Dictation dictation(Date date, std::string text) {
        Dictation item;
        item.id = Uuid::random();
        item.date = date;
        item.text = std::move(text);
        item.duration = 3;
        item.model = "gpt-transcribe";
        item.language = "da";
        item.app = "Tekstbehandler";
        return item;
    }

    // A history of 1,234 words in three records and a ledger of this month
    // ($0.007064, 1,234,567 tokens reported, one call without a report) and
    // last month (left out of every figure).
    void layOutUsedData() {
        std::string many;
        for (int i = 0; i < 1229; ++i)
            many += "ord ";
        files.write(std::vector<Dictation>{dictation(now.adding(-60), many),
                                           dictation(now.adding(-120), "Hej med dig."),
                                           dictation(now.adding(-180), "Vi ses")},
                    "history.json");
        files.write(std::vector<UsageEntry>{transcriptionEntry(now.adding(-60), 0.00675, 1234000),
                                            transcriptionEntry(now.adding(-120), 0.000314, 567),
                                            transcriptionEntry(now.adding(-180), 0.0, std::nullopt),
                                            transcriptionEntry(now.adding(-40 * 86400.0), 5.0, 99)},
                    "usage.json");
    }

    // What the settings file holds now, or none before its first write.
    std::optional<std::string> preferencesFile() const {
        return files.readText("preferences.json");
    }
    VoiceSettings settingsOnDisk() const {
        return files.read<VoiceSettings>("preferences.json", VoiceSettings{});
    }
};

} // namespace kavo::testsupport
