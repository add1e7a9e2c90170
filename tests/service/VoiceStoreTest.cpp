/*
 * Exercises VoiceStore against a temporary data folder, a fake keyring, a fake HTTP client and a
 * fake main queue, with the clock supplied by the fixture. Construction loads preferences, history
 * and the usage ledger in that order and looks for the API key. Later calls change memory first
 * and then write the affected file, unless the load failed, in which case the files are left
 * untouched. Keyring work and API tests go through the queue, so tests hold or drain it to reach
 * the states between a call and its result, and count onChange calls to see notifications.
 */
#include "service/VoiceStore.h"

#include "platform/fake/FakeHttpClient.h"
#include "platform/fake/FakeMainQueue.h"
#include "platform/fake/FakeSecretStore.h"
#include "service/Keychain.h"
#include "service/OpenAIClient.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kavo {
namespace {

namespace fs = std::filesystem;
using testsupport::permissions;
using testsupport::readFile;
using testsupport::writeFile;

// sk- plus 18 letters; the key cases show that 21 characters are accepted and 20 are not.
const std::string validKey = "sk-abcdefghijklmnopqr"; // 21 characters

// Every record gets a fresh random id and the same date, so records differ only by id, text and
// audio file.
Dictation record(std::string text, std::optional<std::string> audioFile = std::nullopt) {
    Dictation d;
    d.id = Uuid::random();
    d.date = Date{760000000};
    d.text = std::move(text);
    d.duration = 2;
    d.audioFile = std::move(audioFile);
    d.model = "gpt-transcribe";
    d.language = "da";
    d.app = "Terminal";
    return d;
}

class VoiceStoreTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so temp comes before files, and secrets and http
    // come before the keychain and client built from them.
    testsupport::TempFolder temp;
    LocalFiles files{temp.path() / "share"};
    FakeMainQueue queue;
    std::shared_ptr<FakeSecretStore> secrets = std::make_shared<FakeSecretStore>();
    Keychain keychain{secrets, queue};
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
    // The tests only read the URLs the fake HTTP client records against this base.
    OpenAIClient client{queue, http, "http://127.0.0.1:9"};
    // The store reads the time through a lambda over this member, so a test changes now to date
    // the entries that follow.
    Date now = Date{760000000};
    int changes = 0;

    // The store loads during construction; onChange is attached only afterwards, so changes counts
    // just what the test does next.
    std::unique_ptr<VoiceStore> makeStore() {
        auto store =
            std::make_unique<VoiceStore>(queue, files, keychain, client, [this] { return now; });
        store->onChange = [this] { ++changes; };
        return store;
    }

    fs::path data(const std::string& name) const { return files.dataFolder() / name; }

    void putKey(const std::string& key) { secrets->put(keychain.item(), key); }

    // Every file under the data folder with its content.
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> out;
        if (!fs::exists(files.dataFolder())) return out;
        for (const auto& entry : fs::recursive_directory_iterator(files.dataFolder()))
            out[fs::relative(entry.path(), files.dataFolder()).string()] =
                entry.is_regular_file() ? readFile(entry.path()) : "<folder>";
        return out;
    }
};

// --- start-up load ---

TEST_F(VoiceStoreTest, FirstStartCreatesTheFoldersAndWritesNoFile) {
    auto store = makeStore();
    EXPECT_FALSE(store->loading());
    EXPECT_TRUE(store->storageHealthy());
    EXPECT_EQ(store->settings(), VoiceSettings{});
    EXPECT_TRUE(store->history().empty());
    EXPECT_TRUE(store->usage().empty());
    EXPECT_EQ(store->lastText(), "");
    EXPECT_FALSE(store->hasKey());
    EXPECT_EQ(store->apiStatus(), "Tilføj din OpenAI API-nøgle");
    EXPECT_FALSE(store->error());
    // The data and audio folders are created owner-only, and nothing else is written until there
    // is something to keep.
    EXPECT_EQ(permissions(files.dataFolder()), 0700u);
    EXPECT_EQ(permissions(files.audio()), 0700u);
    EXPECT_EQ(snapshot(), (std::map<std::string, std::string>{{"Audio", "<folder>"}}));
}

TEST_F(VoiceStoreTest, LoadsTheFilesMigratesTheModelAndFindsTheKey) {
    const std::string prefs = R"({"model":"gpt-4o-transcribe"})";
    writeFile(data("preferences.json"), prefs);
    // History is stored newest first; the newest record has empty text, so lastText comes from the
    // next one.
    auto newest = record("");
    auto older = record("Sidste tekst");
    auto oldest = record("Ældre tekst");
    writeFile(data("history.json"), encodeJson(std::vector<Dictation>{newest, older, oldest}));
    UsageEntry entry;
    entry.id = Uuid::random();
    entry.model = "gpt-transcribe";
    entry.costBasis = "Lydvarighed";
    writeFile(data("usage.json"), encodeJson(std::vector<UsageEntry>{entry}));
    // What a write killed before its rename left behind.
    writeFile(data(".history.json.x1Y2z3"), "[{\"half");
    putKey(validKey);

    auto store = makeStore();
    // The leftover temporary file is removed during the load.
    EXPECT_FALSE(fs::exists(data(".history.json.x1Y2z3")));
    EXPECT_TRUE(store->storageHealthy());
    EXPECT_EQ(store->settings().model, "gpt-transcribe");
    EXPECT_EQ(store->history(), (std::vector<Dictation>{newest, older, oldest}));
    EXPECT_EQ(store->usage(), std::vector<UsageEntry>{entry});
    EXPECT_EQ(store->lastText(), "Sidste tekst");
    EXPECT_TRUE(store->hasKey());
    EXPECT_EQ(store->apiStatus(), "Nøgle gemt i Nøglering · endnu ikke testet");
    // The migrated name reaches the file only with the next change.
    EXPECT_EQ(readFile(data("preferences.json")), prefs);

    // Any change rewrites the whole file, now with the migrated name and mode 0600.
    VoiceSettings changed = store->settings();
    changed.sound = false;
    store->setSettings(changed);
    EXPECT_EQ(decodeJson<VoiceSettings>(readFile(data("preferences.json"))), changed);
    EXPECT_NE(readFile(data("preferences.json")).find(R"("model":"gpt-transcribe")"),
              std::string::npos);
    EXPECT_EQ(permissions(data("preferences.json")), 0600u);
}

TEST_F(VoiceStoreTest, AKeyInALockedKeyringStillCountsAsStoredAtStart) {
    putKey(validKey);
    secrets->setLocked(true);
    auto store = makeStore();
    EXPECT_TRUE(store->storageHealthy());
    EXPECT_FALSE(store->error());
    EXPECT_TRUE(store->hasKey());
    EXPECT_EQ(store->apiStatus(), "Nøgle gemt i Nøglering · endnu ikke testet");
}

// A keyring that fails or does not answer at start-up says nothing about the
// local files: they stay writable, and the API line shows the keyring's error.
TEST_F(VoiceStoreTest, AKeyringFailingAtStartLeavesTheFilesHealthy) {
    putKey(validKey);
    // Only the existence check fails, and its code 24 and message both appear in the API status.
    secrets->script(FakeSecretStore::Operation::exists,
                    SecretStatus::failed(24, "The keyring did not answer within 3 s"));
    auto store = makeStore();
    EXPECT_TRUE(store->storageHealthy());
    EXPECT_FALSE(store->error());
    EXPECT_FALSE(store->hasKey());
    EXPECT_EQ(store->apiStatus(),
              "Nøglering kunne ikke læses (24). The keyring did not answer within 3 s");
    // Storing a dictation still writes history.json, since the keyring's failure does not mark
    // storage unhealthy.
    store->storeDictation(record("gemt"));
    EXPECT_EQ(decodeJson<std::vector<Dictation>>(readFile(data("history.json"))), store->history());
}

// After a failed load the broken files stay as they are: no operation writes
// any of the three files again.
TEST_F(VoiceStoreTest, FailedLoadKeepsWhatWasReadAndNeverWritesAgain) {
    struct Case {
        const char* name;
        std::string prefs, history, usage;
        std::string errorContains;
    };
    const std::string goodPrefs = R"({"language":"en"})";
    const std::string goodUsage =
        R"([{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","date":1,"model":"m","duration":0,"estimatedUSD":0,"costBasis":"Lydvarighed"}])";
    // Cases fail at different files: preferences (a rate written as text, a hold key outside the
    // four), history (an object instead of an array, a record without inserted, cut-off JSON) or
    // usage (an entry without costBasis). The error names the offending member or says the JSON is
    // broken.
    const std::vector<Case> cases = {
        {"history is an object", goodPrefs, "{}", goodUsage, "Dataene kunne ikke læses"},
        {"history record without inserted", goodPrefs,
         R"([{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","date":1,"text":"","duration":0,"model":"m","language":"da","app":"a"}])",
         goodUsage, "inserted"},
        {"usage entry without costBasis", goodPrefs,
         encodeJson(std::vector<Dictation>{record("med lyd", "A.m4a")}),
         R"([{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","date":1,"model":"m","duration":0,"estimatedUSD":0}])",
         "costBasis"},
        {"usdToDKK as text", R"({"usdToDKK":"6.5"})", "[]", goodUsage, "usdToDKK"},
        {"holdKey outside the four", R"({"holdKey":"leftShift"})", "[]", goodUsage, "holdKey"},
        {"truncated history", goodPrefs, "[{", goodUsage, "ikke gyldig JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty data folder and writes all three files and one audio
        // file; the snapshot taken here is what the disk must still hold at the end.
        fs::remove_all(files.dataFolder());
        writeFile(data("preferences.json"), c.prefs);
        writeFile(data("history.json"), c.history);
        writeFile(data("usage.json"), c.usage);
        writeFile(files.audio() / "A.m4a", "audio");
        const auto before = snapshot();

        auto store = makeStore();
        EXPECT_FALSE(store->storageHealthy());
        EXPECT_FALSE(store->loading());
        ASSERT_TRUE(store->error());
        EXPECT_TRUE(store->error()->starts_with("Lokale data kunne ikke indlæses: "))
            << *store->error();
        EXPECT_TRUE(store->error()->ends_with(". Originalfilerne bevares.")) << *store->error();
        EXPECT_NE(store->error()->find(c.errorContains), std::string::npos) << *store->error();
        // Preferences load before history and usage, so a case that fails later still keeps the
        // language it read.
        if (c.prefs == goodPrefs) {
            EXPECT_EQ(store->settings().language, "en"); // read before the failure
        }
        if (c.history == "{}") {
            EXPECT_TRUE(store->usage().empty()); // comes after the failure: not loaded
        }
        EXPECT_FALSE(store->hasKey());

        // Every writing operation now changes memory only, and no audio file
        // goes: the history on disk still names it.
        VoiceSettings s = store->settings();
        s.sound = false;
        store->setSettings(s);
        EXPECT_FALSE(store->settings().sound);
        store->storeDictation(record("ny"));
        // A smart-kind entry without tokens is still recorded in memory, with the basis for
        // unreported tokens.
        store->recordUsage("gpt-6-luna", 0, std::nullopt, "smart");
        EXPECT_EQ(store->usage().front().costBasis, "Tokens ikke oplyst");
        // Deletes the record stored just above, which has no audio file.
        store->deleteDictation(store->history().front());
        store->storeDictation(record("igen"));
        store->clearHistory();
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(VoiceStoreTest, ASettingsWriteFailureIsReportedAndTheSettingsStayInMemory) {
    auto store = makeStore();
    // A non-empty folder named preferences.json makes writing that file fail.
    fs::create_directories(data("preferences.json") / "blocked");
    VoiceSettings s;
    s.holdKey = HoldKey::rightOption;
    store->setSettings(s);
    EXPECT_EQ(store->settings(), s);
    ASSERT_TRUE(store->error());
    EXPECT_TRUE(store->error()->starts_with("Indstillinger kunne ikke gemmes: "))
        << *store->error();
    // onChange still fires although the write failed.
    EXPECT_GE(changes, 1);
}

TEST_F(VoiceStoreTest, TypedSettingsReachTheFileInOneWriteWithinTheDelay) {
    auto prompt = [](const std::string& text) {
        VoiceSettings s;
        s.systemPrompt = text;
        return s;
    };
    auto written = [this]() -> std::string {
        return fs::exists(data("preferences.json")) ? readFile(data("preferences.json")) : "";
    };
    auto store = makeStore();

    // Keystrokes change the settings at once and write nothing yet.
    for (const char* text : {"H", "He", "Hej"})
        store->setSettings(prompt(text), VoiceStore::Write::soon);
    // Memory follows each keystroke, and each of the three calls notifies.
    EXPECT_EQ(store->settings().systemPrompt, "Hej");
    EXPECT_EQ(changes, 3);
    // Just short of coalescingDelay nothing is on disk; 0.02 s later the delay has passed and one
    // write carries the last text.
    queue.advance(VoiceStore::coalescingDelay - 0.01);
    EXPECT_EQ(written(), "");
    queue.advance(0.02);
    EXPECT_NE(written().find("\"Hej\""), std::string::npos);

    // Leaving the field writes at once; a switch writes at once and takes
    // a waiting keystroke with it.
    store->setSettings(prompt("Hej du"), VoiceStore::Write::soon);
    // flushSettings writes the waiting change at once, without waiting for the delay.
    store->flushSettings();
    EXPECT_NE(written().find("\"Hej du\""), std::string::npos);
    store->setSettings(prompt("Hej dig"), VoiceStore::Write::soon);
    VoiceSettings switched = store->settings();
    switched.sound = false;
    // switched is copied from memory, which already holds the typed "Hej dig", so this immediate
    // write includes it.
    store->setSettings(switched);
    EXPECT_NE(written().find("\"Hej dig\""), std::string::npos);

    // A keystroke just before the end is not lost.
    store->setSettings(prompt("Farvel"), VoiceStore::Write::soon);
    // Destroying the store writes a change still waiting for its delay.
    store.reset();
    EXPECT_NE(written().find("\"Farvel\""), std::string::npos);
}

// --- history and usage ---

TEST_F(VoiceStoreTest, StoreDictationReplacesByIdOrInsertsAsNewest) {
    auto store = makeStore();
    auto first = record("en");
    auto second = record("to");
    store->storeDictation(first);
    store->storeDictation(second);
    first.text = "en, igen";
    store->storeDictation(first);
    // Replacing by id keeps the record's place: first stays behind the newer second.
    EXPECT_EQ(store->history(), (std::vector<Dictation>{second, first}));
    EXPECT_EQ(decodeJson<std::vector<Dictation>>(readFile(data("history.json"))), store->history());
    EXPECT_EQ(permissions(data("history.json")), 0600u);
    // One notification per call, the replacement included.
    EXPECT_EQ(changes, 3);
}

TEST_F(VoiceStoreTest, RecordUsagePricesDatesAndWritesTheNewestEntryFirst) {
    auto store = makeStore();
    TokenUsage tokens;
    tokens.inputTokens = 1000;
    tokens.outputTokens = 500;
    tokens.inputTokensDetails = TokenInputDetails{400};
    // 90 seconds at 0.0045 per minute prices to 1.5 × 0.0045 = 0.00675.
    store->recordUsage("gpt-transcribe", 90, std::nullopt, "transcription");
    // The clock moves 100 seconds before the second entry, which therefore comes first with the
    // later date.
    now = Date{760000100};
    store->recordUsage("gpt-6-luna", 0, tokens, "smart");

    ASSERT_EQ(store->usage().size(), 2u);
    const UsageEntry& smart = store->usage()[0];
    EXPECT_EQ(smart.date, Date{760000100});
    EXPECT_EQ(smart.model, "gpt-6-luna");
    EXPECT_EQ(smart.tokens, tokens);
    // Priced from this model's token counts: 1000 input, 400 of them cached, and 500 output.
    EXPECT_DOUBLE_EQ(smart.estimatedUSD, 0.000314);
    EXPECT_EQ(smart.costBasis, "Tekstbehandling · API-tokens");
    EXPECT_EQ(smart.kind, "smart");
    const UsageEntry& audio = store->usage()[1];
    EXPECT_EQ(audio.date, Date{760000000});
    EXPECT_DOUBLE_EQ(audio.estimatedUSD, 0.00675);
    EXPECT_EQ(audio.costBasis, "Lydvarighed");
    EXPECT_NE(smart.id, audio.id);
    EXPECT_EQ(decodeJson<std::vector<UsageEntry>>(readFile(data("usage.json"))), store->usage());
    EXPECT_EQ(permissions(data("usage.json")), 0600u);

    fs::remove(data("usage.json"));
    // A folder in place of usage.json makes the ledger write fail; the new entry stays in memory
    // and the error is reported.
    fs::create_directories(data("usage.json") / "blocked");
    store->recordUsage("gpt-transcribe", 1, std::nullopt, "transcription");
    EXPECT_EQ(store->usage().size(), 3u);
    ASSERT_TRUE(store->error());
    EXPECT_TRUE(store->error()->starts_with("Forbruget kunne ikke gemmes: ")) << *store->error();
}

TEST_F(VoiceStoreTest, DeleteRemovesTheRecordAndItsAudioFile) {
    auto store = makeStore();
    auto kept = record("behold", "K.m4a");
    auto doomed = record("slet", "D.m4a");
    writeFile(files.audio() / "K.m4a", "k");
    writeFile(files.audio() / "D.m4a", "d");
    store->storeDictation(kept);
    store->storeDictation(doomed);
    bool fileThereWhenWarned = false;
    // willDelete runs before the audio file is removed, so the hook still finds the file.
    store->willDelete = [&](const Dictation& item) {
        EXPECT_EQ(item.id, doomed.id);
        fileThereWhenWarned = fs::exists(files.audio() / "D.m4a");
    };
    store->deleteDictation(doomed);
    EXPECT_TRUE(fileThereWhenWarned); // playback stops before the file goes
    EXPECT_FALSE(fs::exists(files.audio() / "D.m4a"));
    EXPECT_TRUE(fs::exists(files.audio() / "K.m4a"));
    EXPECT_EQ(store->history(), std::vector<Dictation>{kept});
    EXPECT_EQ(decodeJson<std::vector<Dictation>>(readFile(data("history.json"))), store->history());
}

TEST_F(VoiceStoreTest, DeleteNeverTouchesAFileOutsideTheAudioFolder) {
    auto store = makeStore();
    store->setSettings(VoiceSettings{});
    const std::string prefs = readFile(data("preferences.json"));
    writeFile(files.audio() / ".hidden", "h");
    // A name climbing out of the audio folder, a hidden file, a name climbing back through Audio,
    // and an empty name. Each record leaves the history, but no file outside the folder or hidden
    // inside it is removed, nor the folder itself.
    for (const char* name :
         {"../preferences.json", ".hidden", "Audio/../../preferences.json", ""}) {
        auto item = record("x", name);
        store->storeDictation(item);
        store->deleteDictation(item);
        EXPECT_TRUE(store->history().empty()) << name;
    }
    EXPECT_EQ(readFile(data("preferences.json")), prefs);
    EXPECT_TRUE(fs::exists(files.audio() / ".hidden"));
    EXPECT_TRUE(fs::is_directory(files.audio()));
    // A file that is already gone is no error.
    auto gone = record("x", "gone.m4a");
    // No gone.m4a exists, so the removal finds nothing and no error is set.
    store->storeDictation(gone);
    store->deleteDictation(gone);
    EXPECT_TRUE(store->history().empty());
    EXPECT_FALSE(store->error());
}

// The history page hands over the record as it sits in the history. Every
// record with its id goes, even in a damaged file that holds the id twice.
TEST_F(VoiceStoreTest, DeletingARecordStraightFromTheHistoryRemovesEveryCopyOfIt) {
    auto first = record("a");
    auto other = record("b");
    auto copy = record("a igen");
    copy.id = first.id;
    auto last = record("c");
    writeFile(data("history.json"), encodeJson(std::vector<Dictation>{first, other, copy, last}));
    auto store = makeStore();
    ASSERT_TRUE(store->storageHealthy());
    // Matching is by id: the copy with other text goes as well, and the other records keep their
    // order.
    store->deleteDictation(store->history().front());
    EXPECT_EQ(store->history(), (std::vector<Dictation>{other, last}));
}

TEST_F(VoiceStoreTest, AnAudioFileThatCannotBeRemovedKeepsTheRecord) {
    auto store = makeStore();
    auto item = record("x", "stuck.m4a");
    // A non-empty folder at the audio path makes the removal fail, so the record stays and the
    // error is set.
    fs::create_directories(files.audio() / "stuck.m4a" / "inside");
    store->storeDictation(item);
    store->deleteDictation(item);
    EXPECT_EQ(store->history(), std::vector<Dictation>{item});
    ASSERT_TRUE(store->error());
    EXPECT_TRUE(store->error()->starts_with("Kunne ikke slette lydfilen: ")) << *store->error();
}

TEST_F(VoiceStoreTest, DeleteIsIgnoredWhileTheSessionIsBusy) {
    auto store = makeStore();
    auto item = record("x");
    store->storeDictation(item);
    // With the busy hook returning true, both delete and clear do nothing.
    store->isBusy = [] { return true; };
    store->deleteDictation(item);
    store->clearHistory();
    EXPECT_EQ(store->history().size(), 1u);
}

TEST_F(VoiceStoreTest, LastTextFollowsDeletions) {
    auto store = makeStore();
    auto first = record("T");
    auto second = record("T");
    auto third = record("");
    store->storeDictation(third);
    store->storeDictation(second);
    store->storeDictation(first);
    // History is now first, second, third, newest first, and first and second both hold "T".
    store->setLastText("T");
    store->deleteDictation(first);
    EXPECT_EQ(store->lastText(), "T"); // the second still has it
    store->deleteDictation(second);
    EXPECT_EQ(store->lastText(), "");

    // lastText is left alone while any record still holds it, even one that
    // is not the newest.
    auto held = record("T");
    auto alsoHeld = record("T");
    auto newest = record("ny");
    store->storeDictation(alsoHeld);
    store->storeDictation(held);
    store->storeDictation(newest);
    store->setLastText("T");
    // History here is newest, held, alsoHeld, then the old empty third.
    store->deleteDictation(alsoHeld);
    EXPECT_EQ(store->lastText(), "T");
    store->deleteDictation(held);
    // Once no record holds "T", lastText falls to the newest non-empty text; earlier, with only
    // empty text left, it became empty.
    EXPECT_EQ(store->lastText(), "ny");
}

TEST_F(VoiceStoreTest, ClearHistoryDeletesEveryRecordButNotTheLedger) {
    auto store = makeStore();
    // Clearing an empty history writes nothing and sends no notification.
    store->clearHistory();
    EXPECT_FALSE(fs::exists(data("history.json"))); // nothing to clear: nothing written
    EXPECT_EQ(changes, 0);

    store->recordUsage("gpt-transcribe", 10, std::nullopt, "transcription");
    const std::string ledger = readFile(data("usage.json"));
    writeFile(files.audio() / "A.m4a", "a");
    writeFile(files.audio() / "B.m4a", "b");
    store->storeDictation(record("a", "A.m4a"));
    store->storeDictation(record("b", "B.m4a"));
    store->setLastText("b");
    store->clearHistory();
    EXPECT_TRUE(store->history().empty());
    EXPECT_EQ(store->lastText(), "");
    // The history file is rewritten as an empty array, every listed audio file is removed, and the
    // ledger file stays byte for byte.
    EXPECT_EQ(readFile(data("history.json")), "[]");
    EXPECT_TRUE(fs::is_empty(files.audio()));
    EXPECT_EQ(readFile(data("usage.json")), ledger);
    EXPECT_EQ(store->usage().size(), 1u);
}

TEST_F(VoiceStoreTest, TotalsComeFromTheLedgerAndHistory) {
    auto store = makeStore();
    TokenUsage reported;
    reported.totalTokens = 120;
    reported.inputTokens = 100;
    reported.outputTokens = 20;
    // This entry carries reported tokens; the next two carry none, and the second of those is
    // dated 40 days back.
    store->recordUsage("whisper-1", 60, reported, "transcription");
    store->recordUsage("gpt-transcribe", 60, std::nullopt, "transcription");
    now = Date{now.secondsSinceReferenceDate - 40 * 86400.0}; // an older month
    store->recordUsage("gpt-transcribe", 60, std::nullopt, "transcription");
    now = Date{760000000};
    store->storeDictation(record("tre små ord"));
    store->storeDictation(record("og to"));

    // Only this month's two entries count: of the two entries without tokens only this month's
    // adds to missingTokenReports, and totalWords is 3 + 2 from the two records.
    EXPECT_EQ(store->monthUsage().size(), 2u);
    EXPECT_EQ(store->todayUsage().size(), 2u);
    EXPECT_EQ(store->knownTokens(), 120);
    EXPECT_EQ(store->missingTokenReports(), 1);
    EXPECT_EQ(store->totalWords(), 5);
    // 100 × 1.25 + 20 × 5 per million tokens, and one minute at 0.0045.
    EXPECT_DOUBLE_EQ(store->monthUSD(), 0.000225 + 0.0045);
    // The chart has 14 points, the last holding today's total.
    ASSERT_EQ(store->costChart().size(), 14u);
    EXPECT_DOUBLE_EQ(store->costChart().back().amount, 0.000225 + 0.0045);
    // Deleting history changes the words, never the cost figures.
    store->clearHistory();
    EXPECT_EQ(store->totalWords(), 0);
    EXPECT_DOUBLE_EQ(store->monthUSD(), 0.000225 + 0.0045);
}

// --- API key ---

TEST_F(VoiceStoreTest, SaveKeyAcceptsOnlyWellFormedKeys) {
    struct Case {
        std::string typed;
        bool accepted;
    };
    // The typed key is trimmed before checking, so white space around it passes. Inside the key,
    // any white space, control or invisible character refuses it, as do a wrong prefix, a key too
    // short or bytes that are not UTF-8.
    const std::vector<Case> cases = {
        {validKey + "\n", true},
        {"  " + validKey + " \t", true},
        {"sk-abcdefghijklmnopq", false}, // 20 characters
        {"sk-abcdefgh ijklmnopqrs", false},
        {"sk-abcdefgh\u00A0ijklmnopqrs", false},
        {"pk-abcdefghijklmnopqrstu", false},
        {"", false},
        // Invisible characters inside: NUL, ESC, DEL, zero-width space, BOM.
        {std::string("sk-abcdefgh\0ijklmnopqrs", 23), false},
        {"sk-abcdefgh\x1Bijklmnopqrs", false},
        {"sk-abcdefgh\x7Fijklmnopqrs", false},
        {"sk-abcdefgh\u200Bijklmnopqrs", false},
        {"sk-abcdefghijklmnopqrs\uFEFF", false},
        {"sk-abcdefgh\xFFijklmnopqrs", false}, // not UTF-8
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A fresh keyring and store for each case, so one case's key cannot satisfy the next.
        secrets = std::make_shared<FakeSecretStore>();
        Keychain fresh{secrets, queue};
        VoiceStore store(queue, files, fresh, client, [this] { return now; });
        const Uuid generation = store.keyGeneration();
        // An earlier error is set so that the accepted cases show saving clears it.
        store.setError("gammel fejl");
        store.saveKey(c.typed);
        if (c.accepted) {
            EXPECT_EQ(secrets->value(fresh.item()), validKey);
            EXPECT_TRUE(store.hasKey());
            EXPECT_FALSE(store.error());
            EXPECT_EQ(store.apiStatus(), "Gemt sikkert i nøgleringen");
            // keyGeneration changes only when a key is saved.
            EXPECT_NE(store.keyGeneration(), generation);
        } else {
            EXPECT_FALSE(secrets->value(fresh.item()));
            EXPECT_FALSE(store.hasKey());
            EXPECT_EQ(store.error(), "Indtast en gyldig OpenAI API-nøgle, der starter med sk-.");
            EXPECT_EQ(store.apiStatus(), "Tilføj din OpenAI API-nøgle");
            EXPECT_EQ(store.keyGeneration(), generation);
        }
    }
}

TEST_F(VoiceStoreTest, KeyringRefusalsAreShownAndChangeNothingElse) {
    auto store = makeStore();
    const Uuid generation = store->keyGeneration();
    // The keyring refuses to store, with code 4: the error shows the code and no key is counted.
    secrets->script(FakeSecretStore::Operation::store, SecretStatus::failed(4, "refused"));
    store->saveKey(validKey);
    EXPECT_EQ(store->error(), "Nøglen kunne ikke gemmes i Nøglering (4).");
    EXPECT_FALSE(store->hasKey());

    secrets->clearScripts();
    store->saveKey(validKey);
    secrets->script(FakeSecretStore::Operation::remove, SecretStatus::failed(5, "refused"));
    const Uuid afterSave = store->keyGeneration();
    EXPECT_NE(afterSave, generation);
    store->deleteKey();
    EXPECT_EQ(store->error(), "Nøglen kunne ikke slettes (5).");
    EXPECT_TRUE(store->hasKey());
    // A failed removal keeps the key and its generation.
    EXPECT_EQ(store->keyGeneration(), afterSave);
}

TEST_F(VoiceStoreTest, DeletingAMissingKeySucceeds) {
    auto store = makeStore();
    const Uuid generation = store->keyGeneration();
    store->deleteKey();
    EXPECT_EQ(store->apiStatus(), "API-nøglen er fjernet");
    EXPECT_FALSE(store->hasKey());
    // Deleting when nothing is stored counts as success and gives a new generation.
    EXPECT_NE(store->keyGeneration(), generation);
}

TEST_F(VoiceStoreTest, TestAPIReportsTheOutcome) {
    struct Case {
        const char* name;
        bool keyStored;
        long status;
        std::string apiStatus;
    };
    const std::vector<Case> cases = {
        {"connected", true, 200, "Forbundet · 0 ms · model tilgængelig"},
        {"no key", false, 200, "Gem først en API-nøgle."},
        {"rejected key", true, 401, "OpenAI afviste API-nøglen. Kontrollér nøglen under API."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        secrets = std::make_shared<FakeSecretStore>();
        Keychain fresh{secrets, queue};
        if (c.keyStored) secrets->put(fresh.item(), validKey);
        // The fake HTTP client answers with the case's status; an empty object is enough as the
        // body.
        http->respondWith(c.status, "{}");
        VoiceStore store(queue, files, fresh, client, [this] { return now; });
        store.testAPI();
        // The test runs through the queue and is in progress until the queue drains.
        EXPECT_TRUE(store.isTestingAPI());
        queue.runUntilIdle();
        EXPECT_FALSE(store.isTestingAPI());
        EXPECT_EQ(store.apiStatus(), c.apiStatus);
    }
    ASSERT_FALSE(http->sent().empty());
    // The request goes to the models endpoint for the current model, under the client's base URL.
    EXPECT_EQ(http->sent().back().url, "http://127.0.0.1:9/v1/models/gpt-transcribe");
}

TEST_F(VoiceStoreTest, ASecondTestWhileOneRunsDoesNothing) {
    putKey(validKey);
    http->respondWith(200, "{}");
    auto store = makeStore();
    // Holding background work keeps the first test in flight, so the second call finds it running.
    queue.holdBackground(true);
    store->testAPI();
    store->testAPI();
    queue.holdBackground(false);
    queue.runUntilIdle();
    EXPECT_EQ(http->sent().size(), 1u);
    EXPECT_FALSE(store->isTestingAPI());
}

TEST_F(VoiceStoreTest, AKeySavedDuringATestDiscardsTheTestsResult) {
    putKey(validKey);
    for (long status : {200L, 401L}) {
        http->respondWith(status, "{}");
        auto store = makeStore();
        queue.holdBackground(true);
        store->testAPI();
        // A key saved while the test is held makes its result, success or rejection, count for
        // nothing: the status stays the one from the save.
        store->saveKey(validKey + "x");
        queue.holdBackground(false);
        queue.runUntilIdle();
        EXPECT_EQ(store->apiStatus(), "Gemt sikkert i nøgleringen") << status;
        EXPECT_FALSE(store->isTestingAPI());
    }
}

TEST_F(VoiceStoreTest, AModelChangeDuringASuccessfulTestLeavesTheStatus) {
    putKey(validKey);
    http->respondWith(200, "{}");
    auto store = makeStore();
    queue.holdBackground(true);
    store->testAPI();
    VoiceSettings s = store->settings();
    s.model = "whisper-1";
    // The model changes while the test is held, and a success for the old model then does not mark
    // the new one as tested.
    store->setSettings(s);
    queue.holdBackground(false);
    queue.runUntilIdle();
    EXPECT_EQ(store->apiStatus(), "Nøgle gemt i Nøglering · endnu ikke testet");
    EXPECT_FALSE(store->isTestingAPI());
    // The test used the model it started with.
    EXPECT_EQ(http->sent().back().url, "http://127.0.0.1:9/v1/models/gpt-transcribe");
}

TEST_F(VoiceStoreTest, ATestOutlivingTheStoreDoesNothing) {
    putKey(validKey);
    auto store = makeStore();
    queue.holdBackground(true);
    store->testAPI();
    const int changesBefore = changes;
    // The store is destroyed while its key read is still held in the background queue.
    store.reset();
    queue.holdBackground(false);
    queue.runUntilIdle();
    // The key read came back to nobody: no request, no announcement.
    EXPECT_TRUE(http->sent().empty());
    EXPECT_EQ(changes, changesBefore);
}

} // namespace
} // namespace kavo
