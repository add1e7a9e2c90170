/*
 * Checks the stored settings format: the four hold keys with their JSON strings and titles, the
 * defaults an empty object gives, the fixed key order of encoding, decoding that tolerates each
 * missing or null key, and the replacement of retired model names, which happens while decoding.
 */
#include "service/VoiceSettings.h"

#include "service/HoldKey.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kavo {
namespace {

TEST(HoldKey, HasFourCasesWithRawValuesAndTitles) {
    // Listed in the order allHoldKeys must have; each raw value must encode, decode back and give
    // its title.
    const std::vector<std::tuple<HoldKey, std::string, std::string>> cases = {
        {HoldKey::option, "option", "Alt"},
        {HoldKey::rightOption, "rightOption", "Højre Alt (Alt Gr)"},
        {HoldKey::control, "control", "Ctrl"},
        {HoldKey::rightControl, "rightControl", "Højre Ctrl"},
    };
    ASSERT_EQ(allHoldKeys.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& [key, raw, text] = cases[i];
        EXPECT_EQ(allHoldKeys[i], key);
        EXPECT_EQ(encodeJson(key), "\"" + raw + "\"");
        EXPECT_EQ(decodeJson<HoldKey>("\"" + raw + "\""), key);
        EXPECT_EQ(title(key), text);
    }
    // Raw values are matched exactly: an unknown key, another capitalisation, an empty string, a
    // number and null all throw.
    for (const char* bad : {"\"leftControl\"", "\"Option\"", "\"\"", "1", "null"})
        EXPECT_THROW(decodeJson<HoldKey>(bad), DecodingError) << bad;
}

TEST(VoiceSettings, EmptyObjectGivesTheDefaultsAndEncodingWritesAllTenKeys) {
    const VoiceSettings defaults;
    EXPECT_EQ(decodeJson<VoiceSettings>("{}"), defaults);
    EXPECT_EQ(defaults.holdKey, HoldKey::option);
    EXPECT_EQ(defaults.language, "da");
    EXPECT_EQ(defaults.model, "gpt-transcribe");
    EXPECT_TRUE(defaults.keepAudio && defaults.saveHistory && defaults.sound &&
                defaults.smartProcessing);
    EXPECT_FALSE(defaults.launchAtLogin);
    EXPECT_EQ(defaults.usdToDKK, 6.5);
    EXPECT_FALSE(defaults.systemPrompt.empty());

    // The expected order below is not alphabetical, so this comparison holds only if Json keeps
    // members in the order they were written.
    Json encoded = Json::parse(encodeJson(defaults));
    std::vector<std::string> keys;
    for (const auto& item : encoded.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"holdKey", "language", "model", "keepAudio",
                                              "saveHistory", "sound", "launchAtLogin", "usdToDKK",
                                              "smartProcessing", "systemPrompt"}));
    EXPECT_EQ(encoded["holdKey"], "option");
    EXPECT_EQ(encoded["usdToDKK"], 6.5);
    EXPECT_EQ(encoded["systemPrompt"], defaults.systemPrompt);
}

TEST(VoiceSettings, RoundTripsEveryField) {
    // Every field is moved off its default, empty strings included, so a member that encoding or
    // decoding skips shows up as a difference.
    VoiceSettings s;
    s.holdKey = HoldKey::rightControl;
    s.language = "";
    s.model = "whisper-1";
    s.keepAudio = false;
    s.saveHistory = false;
    s.sound = false;
    s.launchAtLogin = true;
    s.usdToDKK = 7.25;
    s.smartProcessing = false;
    s.systemPrompt = "";
    EXPECT_EQ(decodeJson<VoiceSettings>(encodeJson(s)), s);
}

// Every key is optional: missing or null keeps the default, a present value
// must have the right type.
TEST(VoiceSettings, DecodesEachKeyTolerantlyButRefusesWrongTypes) {
    struct Case {
        std::string json;
        std::function<void(VoiceSettings&)> expect; // applied to the defaults; null: must fail
    };
    // The two retired model names decode to the unchanged defaults because they are replaced by
    // the default model name, while a capitalised variant is not recognised and is kept as
    // written. An integral 7 is accepted for the rate.
    const std::vector<Case> cases = {
        {R"({"holdKey":"rightControl"})",
         [](VoiceSettings& s) { s.holdKey = HoldKey::rightControl; }},
        {R"({"holdKey":null})", [](VoiceSettings&) {}},
        {R"({"holdKey":"rightShift"})", nullptr},
        {R"({"holdKey":2})", nullptr},
        {R"({"language":""})", [](VoiceSettings& s) { s.language = ""; }},
        {R"({"language":["da"]})", nullptr},
        {R"({"model":"whisper-1"})", [](VoiceSettings& s) { s.model = "whisper-1"; }},
        {R"({"model":"gpt-4o-transcribe"})", [](VoiceSettings&) {}},
        {R"({"model":"gpt-4o-mini-transcribe"})", [](VoiceSettings&) {}},
        {R"({"model":"GPT-4o-transcribe"})",
         [](VoiceSettings& s) { s.model = "GPT-4o-transcribe"; }},
        {R"({"model":null})", [](VoiceSettings&) {}},
        {R"({"keepAudio":false,"saveHistory":false,"sound":false})",
         [](VoiceSettings& s) { s.keepAudio = s.saveHistory = s.sound = false; }},
        {R"({"keepAudio":0})", nullptr},
        {R"({"launchAtLogin":"true"})", nullptr},
        {R"({"usdToDKK":7})", [](VoiceSettings& s) { s.usdToDKK = 7; }},
        {R"({"usdToDKK":null})", [](VoiceSettings&) {}},
        {R"({"usdToDKK":"6.5"})", nullptr},
        {R"({"smartProcessing":null,"sound":false})", [](VoiceSettings& s) { s.sound = false; }},
        {R"({"systemPrompt":""})", [](VoiceSettings& s) { s.systemPrompt = ""; }},
        {R"({"systemPrompt":42})", nullptr},
        {R"({"unknown":{"deep":[1,2]},"language":"en"})",
         [](VoiceSettings& s) { s.language = "en"; }},
        {R"([])", nullptr},
        {R"("option")", nullptr},
        {R"({"language":)", nullptr},
    };
    // A case without an expectation must throw; otherwise the expectation is applied to fresh
    // defaults and the result compared with the decoded value.
    for (const auto& c : cases) {
        if (!c.expect) {
            EXPECT_THROW(decodeJson<VoiceSettings>(c.json), DecodingError) << c.json;
            continue;
        }
        VoiceSettings expected;
        c.expect(expected);
        EXPECT_EQ(decodeJson<VoiceSettings>(c.json), expected) << c.json;
    }
}

TEST(VoiceSettings, RetiredModelsAreReplaced) {
    EXPECT_TRUE(isRetiredModel("gpt-4o-transcribe"));
    EXPECT_TRUE(isRetiredModel("gpt-4o-mini-transcribe"));
    // Matching is exact: a trailing space keeps the name from counting as retired.
    EXPECT_FALSE(isRetiredModel("gpt-4o-transcribe "));
    EXPECT_EQ(replacingRetiredModel("gpt-4o-mini-transcribe"), "gpt-transcribe");
    EXPECT_EQ(replacingRetiredModel("gpt-transcribe"), "gpt-transcribe");
    EXPECT_EQ(replacingRetiredModel("whisper-1"), "whisper-1");
    // The migration happens on reading only; writing keeps what is in memory.
    const auto migrated =
        decodeJson<VoiceSettings>(R"({"model":"gpt-4o-transcribe","sound":false})");
    // Other keys in the same object still decode normally beside the replaced model.
    EXPECT_EQ(migrated.model, "gpt-transcribe");
    EXPECT_FALSE(migrated.sound);
}

} // namespace
} // namespace kavo
