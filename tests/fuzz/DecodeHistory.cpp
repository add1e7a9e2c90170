// The dictation history, "history.json".

#include "service/Dictation.h"
#include "service/LocalFiles.h"
#include "tests/fuzz/FuzzChecks.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kavo;
    auto history = fuzz::decodeAndRoundTrip<std::vector<Dictation>>(fuzz::asText(data, size));
    if (!history) return 0;
    // Playing, retrying and deleting a record open or remove the audio file
    // it names, so a damaged or planted file must not reach outside the
    // audio folder.
    static const LocalFiles files("/home/someone/.local/share");
    for (const Dictation& record : *history) {
        if (!record.audioFile) continue;
        auto path = files.audioURL(*record.audioFile);
        if (path && (path->parent_path() != files.audio() || path->filename() != *record.audioFile))
            fuzz::finding("an audio file name leads outside the audio folder", path->string());
    }
    return 0;
}
