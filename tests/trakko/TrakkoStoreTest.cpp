/*
 * Checks TrakkoStore against fake defaults domains, installed apps and login items: what
 * construction reads, converts and writes; how each setter clamps, stores and announces; how the
 * glow colour turns into hex and back; how gesture bindings are saved; and when login registration
 * is touched. Each test builds a Rig and reads back both the store and what landed in the
 * `defaults` fake. A second make() on the same Rig sees what the first store wrote. The `earlier`
 * domain is filled only to show settings from an earlier application being taken over when the
 * store's own domain holds none.
 */
#include "trakko/TrakkoStore.h"

#include "platform/fake/FakeDefaultsDomain.h"
#include "platform/fake/FakeInstalledApps.h"
#include "platform/fake/FakeLoginItems.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace kavo {
namespace {

using Status = LoginItems::Status;

// A store on fakes; `changes` counts onChange calls.
struct Rig {
    // The store's own domain; `writes` records each written key in order, and `value` reads back
    // what was written or put.
    FakeDefaultsDomain defaults;
    // Second domain handed to the store; tests put keys here to see them carried over into a fresh
    // own domain.
    FakeDefaultsDomain earlier;
    // `names` maps a display name to an ID, `installed` is the set of installed IDs and
    // `defaultHandlers` maps a content type to its handler.
    FakeInstalledApps apps;
    // `current` is the status the fake reports, `failure` makes its calls throw with that text,
    // and `registers`/`unregisters` count the calls.
    FakeLoginItems login;
    int changes = 0;

    // Builds a new store over the same fakes on each call; onChange is hooked only after the
    // constructor returns, so anything written during construction never counts as a change.
    std::unique_ptr<TrakkoStore> make() {
        auto store = std::make_unique<TrakkoStore>(defaults, earlier, apps, login);
        // Captures `this`, so the Rig must outlive every store it makes; the tests declare the
        // store after the Rig so it is destroyed first.
        store->onChange = [this] { ++changes; };
        return store;
    }

    // Decodes what the store last wrote under the settings key; throwing when the key is absent
    // makes a missing write fail the test instead of comparing against defaults.
    MotionSettings storedMotion() const {
        auto data = defaults.data("motionSettingsV3");
        if (!data) throw std::runtime_error("no motionSettingsV3");
        return decodeJson<MotionSettings>(data->bytes);
    }
};

// Settings as an older version left them: the extended mode with its own
// shake binding, and a rule on one axis.
MotionSettings extendedSettings() {
    MotionSettings settings = MotionSettings::defaults("chat.desktop", std::nullopt);
    settings.mode = GestureMode::extended;
    GestureRule rule;
    // A fixed rule ID, so encoding these settings and decoding them again compares equal to a
    // fresh call.
    rule.id = *Uuid::fromString("6F1C2B7E-3A54-4E1D-9C0B-2D8E5F7A1B33");
    rule.modifier = ShakeAction::Modifier::command;
    rule.gesture = Gesture::vertical;
    rule.action = GestureAction::withBundleID("files.desktop");
    settings.shortcuts.push_back(rule);
    return settings;
}

// New settings as the store makes them: the shared defaults with the
// circle opening `notes`.
MotionSettings newSettings(std::optional<std::string> chatGPT, std::optional<std::string> claude,
                           std::optional<std::string> notes) {
    // Starts from the shared defaults and then points every circle binding at `notes`; a `notes`
    // of nullopt leaves the circle with no app.
    MotionSettings settings = MotionSettings::defaults(std::move(chatGPT), std::move(claude));
    for (GestureBinding& binding : settings.gestures)
        if (binding.gesture == Gesture::circle)
            binding.action = GestureAction::withBundleID(std::move(notes));
    return settings;
}

TEST(TrakkoStoreCreation, freshDomainStartsFromTheDefaultsAndRemembersTheStart) {
    // Only the first default app is found by its display name; the second is found through its
    // installed ID, and the editor through the installed set.
    Rig rig;
    rig.apps.names = {{"ChatGPT", "chatgpt-web.desktop"}};
    rig.apps.installed = {"com.anthropic.claudefordesktop", "org.kde.kwrite"};
    auto store = rig.make();

    EXPECT_TRUE(store->firstLaunch());
    EXPECT_TRUE(store->enabled());
    EXPECT_EQ(store->sensitivity(), 1);
    EXPECT_TRUE(store->moveToPointerScreen());
    EXPECT_TRUE(store->glowEnabled());
    EXPECT_EQ(store->glowHex(), "F6BED8");
    EXPECT_TRUE(store->ignoredBundleIDs().empty());
    const MotionSettings expected =
        newSettings("chatgpt-web.desktop", "com.anthropic.claudefordesktop", "org.kde.kwrite");
    EXPECT_EQ(store->motion, expected);
    EXPECT_EQ(rig.storedMotion(), expected);
    // The initialized flag is what makes the second make() below report firstLaunch as false.
    EXPECT_EQ(rig.defaults.value("initialized"), DefaultsValue(true));
    // The defaults are registered, not written.
    EXPECT_EQ(rig.defaults.writes, (std::vector<std::string>{"importedNolvPreferencesV1",
                                                             "motionSettingsV3", "initialized"}));
    EXPECT_EQ(rig.defaults.registered().at("glowHex"), DefaultsValue(std::string("F6BED8")));
    // Construction announces nothing, even though it writes.
    EXPECT_EQ(rig.changes, 0);

    // The apps are looked up for new settings only.
    rig.apps.names.clear();
    // The name lookup is cleared, yet the first app is still there, because the stored settings
    // are decoded rather than rebuilt.
    auto again = rig.make();
    EXPECT_FALSE(again->firstLaunch());
    EXPECT_EQ(again->motion, expected);
}

// Integers are clamped to 0...2 and doubles are cut toward zero and then clamped, so 1.9 gives 1
// and 1e300 gives 2. A bool true reads as 1, while a string, even "2", reads as 0 rather than the
// default of 1.
TEST(TrakkoStoreCreation, readsStoredSettingsWithTheirConversions) {
    struct Case {
        const char* name;
        DefaultsValue stored;
        int sensitivity;
    };
    const Case cases[] = {
        {"above the range", std::int64_t{7}, 2},
        {"below the range", std::int64_t{-3}, 0},
        {"a bool", true, 1},
        {"a fraction", 1.9, 1},
        {"a large double", 1e300, 2},
        {"a string", std::string("2"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh Rig for each case, so no case sees another case's stored value.
        Rig rig;
        rig.defaults.put("sensitivity", c.stored);
        EXPECT_EQ(rig.make()->sensitivity(), c.sensitivity);
    }

    Rig rig;
    rig.defaults.put("enabled", false);
    // An integer 0 is accepted as false here, while the string "yes" below is not accepted as
    // true.
    rig.defaults.put("moveToPointerScreen", std::int64_t{0});
    rig.defaults.put("glowEnabled", std::string("yes")); // not a bool: reads false
    rig.defaults.put("glowHex", std::string("00FF00"));
    rig.defaults.put("ignoredBundleIDs", std::vector<std::string>{"a.desktop", "b.desktop"});
    auto store = rig.make();
    EXPECT_FALSE(store->enabled());
    EXPECT_FALSE(store->moveToPointerScreen());
    EXPECT_FALSE(store->glowEnabled());
    EXPECT_EQ(store->glowHex(), "00FF00");
    EXPECT_EQ(store->ignoredBundleIDs(), (std::vector<std::string>{"a.desktop", "b.desktop"}));
}

// Stored extended-mode settings are converted on construction and written back converted, so later
// reads need no conversion.
TEST(TrakkoStoreCreation, storedExtendedSettingsLoadCombinedAndAreWrittenBackSo) {
    Rig rig;
    // This name is never consulted, because stored settings skip the app lookup.
    rig.apps.names = {{"ChatGPT", "not-used.desktop"}};
    rig.defaults.put("initialized", true);
    rig.defaults.put("motionSettingsV3", DefaultsData{encodeJson(extendedSettings())});
    // Read only when no settings were stored.
    rig.defaults.put("actions", DefaultsData{R"([{"modifier":"none","bundleID":"old.desktop"}])"});
    rig.defaults.put("aiSettingsV2", DefaultsData{R"({"appearance":"dark"})"});
    auto store = rig.make();

    MotionSettings expected = extendedSettings();
    // The expected value comes from the same conversion, so the test pins down that construction
    // applies it and writes it back; the checks below name its visible effects on the mode and on
    // the rule's movement.
    expected.migrateCombinedShake();
    EXPECT_EQ(store->motion.mode, GestureMode::combined);
    EXPECT_EQ(store->motion.shortcuts.at(0).movement, GestureMode::combined);
    EXPECT_EQ(store->motion, expected);
    EXPECT_EQ(rig.storedMotion(), expected);
    EXPECT_FALSE(store->firstLaunch());
}

// Old actions from the earlier domain build new settings: the action without a modifier becomes
// the first gesture's app, every other action becomes a horizontal shortcut keeping its modifier
// and key code, and the earlier appearance is carried over.
TEST(TrakkoStoreCreation, earlierActionsAndAppearanceShapeNewSettings) {
    Rig rig;
    const std::vector<ShakeAction> actions{
        {ShakeAction::Modifier::none, std::nullopt, "org.gnome.TextEditor"},
        {ShakeAction::Modifier::option, 12, "firefox.desktop"},
    };
    // Put into `earlier`, not `defaults`, so this import path is taken only when the own domain
    // has no settings.
    rig.earlier.put("actions", DefaultsData{encodeJson(actions)});
    rig.earlier.put("aiSettingsV2", DefaultsData{R"({"appearance":"dark"})"});
    auto store = rig.make();

    // Checked first so that indexing shortcuts[0] below cannot run past the end.
    ASSERT_EQ(store->motion.shortcuts.size(), 1u);
    MotionSettings expected = newSettings(std::nullopt, std::nullopt, std::nullopt);
    expected.gestures[0].action = GestureAction::withBundleID("org.gnome.TextEditor");
    expected.appearance = "dark";
    GestureRule rule;
    // The rule ID is copied from the store, so only the fields derived from the action are
    // compared.
    rule.id = store->motion.shortcuts[0].id;
    rule.modifier = ShakeAction::Modifier::option;
    rule.keyCode = 12;
    rule.gesture = Gesture::horizontal;
    rule.action = GestureAction::withBundleID("firefox.desktop");
    expected.shortcuts = {rule};
    // Imported settings go through the same combined-shake conversion as stored ones.
    expected.migrateCombinedShake();
    EXPECT_EQ(store->motion, expected);
    EXPECT_EQ(rig.storedMotion(), expected);
}

// A mode the decoder does not know makes the stored settings unreadable. The store logs one line,
// falls back to defaults and writes them, and keeps the raw bytes under a separate `.unreadable`
// key.
TEST(TrakkoStoreCreation, unreadableSettingsAreKeptOnceAndTheDefaultsTakeOver) {
    Rig rig;
    const DefaultsData first{
        R"({"mode":"spiral","gestures":[],"shortcuts":[],"hideOnRepeat":true,"appearance":"system"})"};
    rig.defaults.put("motionSettingsV3", first);

    // gtest's internal capture API; output is captured for the whole construction so its lines can
    // be counted.
    testing::internal::CaptureStderr();
    auto store = rig.make();
    const std::string logged = testing::internal::GetCapturedStderr();
    // One newline means exactly one logged line per unreadable load.
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;

    // A fresh Rig has no apps installed, so all three default apps are empty.
    const MotionSettings defaults = newSettings(std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(store->motion, defaults);
    EXPECT_EQ(rig.storedMotion(), defaults);
    EXPECT_EQ(rig.defaults.value("motionSettingsV3.unreadable"), DefaultsValue(first));

    // A later unreadable copy does not replace the first one.
    rig.defaults.put("motionSettingsV3", DefaultsData{"{"});
    testing::internal::CaptureStderr();
    auto again = rig.make();
    // This second log is not checked; capturing it only keeps it out of the test output.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(again->motion, defaults);
    EXPECT_EQ(rig.defaults.value("motionSettingsV3.unreadable"), DefaultsValue(first));
}

// With an empty own domain, the earlier domain's settings, initialized flag and glow colour are
// all used, and its extended mode is converted like stored settings.
TEST(TrakkoStoreCreation, takesOverTheEarlierApplicationsSettings) {
    Rig rig;
    rig.earlier.put("initialized", true);
    rig.earlier.put("motionSettingsV3", DefaultsData{encodeJson(extendedSettings())});
    rig.earlier.put("glowHex", std::string("123456"));
    auto store = rig.make();
    MotionSettings expected = extendedSettings();
    expected.migrateCombinedShake();
    EXPECT_FALSE(store->firstLaunch());
    EXPECT_EQ(store->motion, expected);
    EXPECT_EQ(store->glowHex(), "123456");
}

// The app found by its display name wins over the given installed ID; the installed ID is used
// only when no name matches, and nullopt comes back when neither is found.
TEST(TrakkoStoreDefaults, installedDefaultIDPrefersTheNamedApp) {
    struct Case {
        const char* name;
        bool named;
        bool preferredInstalled;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"named and preferred", true, true, "named.desktop"},
        {"named only", true, false, "named.desktop"},
        {"preferred only", false, true, "com.openai.chat"},
        {"neither", false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeInstalledApps apps;
        if (c.named) apps.names = {{"ChatGPT", "named.desktop"}};
        if (c.preferredInstalled) apps.installed = {"com.openai.chat"};
        // A second name is always present, so a match on the wrong display name would show as a
        // wrong result.
        apps.names.emplace("Claude", "other.desktop");
        EXPECT_EQ(TrakkoStore::installedDefaultID(apps, "ChatGPT", "com.openai.chat"), c.expected);
    }
}

// The circle's app is chosen from installed editors: the first case shows TextEditor winning over
// all the others and a default handler, and the second shows gedit winning over kwrite. With no
// editor installed, the handler for text/plain is used; with none, the circle stays enabled with
// no app.
TEST(TrakkoStoreDefaults, theCircleOpensAnInstalledTextEditor) {
    struct Case {
        const char* name;
        std::set<std::string, std::less<>> installed;
        std::map<std::string, std::string, std::less<>> defaultHandlers;
        std::optional<std::string> expected;
    };
    // A handler for a type other than text/plain must not be chosen.
    const std::map<std::string, std::string, std::less<>> otherTypesOnly = {
        {"text/html", "firefox-esr"}};
    const Case cases[] = {
        {"every editor",
         {"org.xfce.mousepad", "org.kde.kwrite", "org.gnome.gedit", "org.gnome.TextEditor"},
         {{"text/plain", "code"}},
         "org.gnome.TextEditor"},
        {"gedit before kwrite", {"org.kde.kwrite", "org.gnome.gedit"}, {}, "org.gnome.gedit"},
        {"mousepad only", {"org.xfce.mousepad"}, {{"text/plain", "code"}}, "org.xfce.mousepad"},
        {"no editor, a default for plain text", {"code"}, {{"text/plain", "code"}}, "code"},
        {"only other types have a default", {}, otherTypesOnly, std::nullopt},
        {"nothing", {}, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.apps.installed = c.installed;
        rig.apps.defaultHandlers = c.defaultHandlers;
        auto store = rig.make();
        const auto circle = store->motion.binding(Gesture::circle);
        ASSERT_TRUE(circle);
        EXPECT_TRUE(circle->enabled);
        EXPECT_EQ(circle->action, GestureAction::withBundleID(c.expected));
        // The chosen editor is also written, not only held in memory.
        EXPECT_EQ(rig.storedMotion(), store->motion);
    }

    // Settings from an earlier start keep the app they name.
    Rig rig;
    // Stored settings naming an app keep it even when a preferred editor is installed, since the
    // lookup is made for new settings only.
    rig.defaults.put("motionSettingsV3",
                     DefaultsData{encodeJson(newSettings(std::nullopt, std::nullopt, "kept"))});
    rig.apps.installed = {"org.gnome.TextEditor"};
    EXPECT_EQ(rig.make()->motion.binding(Gesture::circle)->action,
              GestureAction::withBundleID("kept"));
}

// Each setter changes what its getter returns, writes only its own key once and announces once.
// Sensitivity is clamped before storing, so 5 stores 2 and -1 stores 0.
TEST(TrakkoStoreSettings, eachSetterStoresWritesAndAnnounces) {
    struct Case {
        const char* key;
        std::function<void(TrakkoStore&)> change;
        std::function<bool(const TrakkoStore&)> holds;
        DefaultsValue written;
    };
    const std::vector<Case> cases{
        {"enabled", [](TrakkoStore& s) { s.setEnabled(false); },
         [](const TrakkoStore& s) { return !s.enabled(); }, false},
        {"sensitivity", [](TrakkoStore& s) { s.setSensitivity(5); },
         [](const TrakkoStore& s) { return s.sensitivity() == 2; }, std::int64_t{2}},
        {"sensitivity", [](TrakkoStore& s) { s.setSensitivity(-1); },
         [](const TrakkoStore& s) { return s.sensitivity() == 0; }, std::int64_t{0}},
        {"moveToPointerScreen", [](TrakkoStore& s) { s.setMoveToPointerScreen(false); },
         [](const TrakkoStore& s) { return !s.moveToPointerScreen(); }, false},
        {"glowEnabled", [](TrakkoStore& s) { s.setGlowEnabled(false); },
         [](const TrakkoStore& s) { return !s.glowEnabled(); }, false},
        {"ignoredBundleIDs", [](TrakkoStore& s) { s.setIgnoredBundleIDs({"x.desktop"}); },
         [](const TrakkoStore& s) {
             return s.ignoredBundleIDs() == std::vector<std::string>{"x.desktop"};
         },
         std::vector<std::string>{"x.desktop"}},
        {"glowHex", [](TrakkoStore& s) { s.setGlowHex("0A0B0C"); },
         [](const TrakkoStore& s) { return s.glowHex() == "0A0B0C"; }, std::string("0A0B0C")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Rig rig;
        auto store = rig.make();
        // Clears the writes made during construction, so only the setter's write is compared.
        rig.defaults.writes.clear();
        c.change(*store);
        EXPECT_TRUE(c.holds(*store));
        EXPECT_EQ(rig.defaults.writes, std::vector<std::string>{c.key});
        EXPECT_EQ(rig.defaults.value(c.key), c.written);
        EXPECT_EQ(rig.changes, 1);
    }
}

// The hex is read as an optional sign followed by hex digits in either case; "-0" gives black,
// while a negative value, a `#` or `0x` prefix, a space, an empty string or nine digits fall back.
// Red, green and blue are the three low bytes, so "ff8000" gives 255/255, 128/255 and 0, with
// alpha 1.
TEST(TrakkoStoreGlow, colourReadsTheHexOrFallsBack) {
    struct Case {
        const char* hex;
        GlowColor expected;
    };
    // The fallback constant is used both as the expected value and, at the end, checked against
    // fixed components.
    const GlowColor fallback = TrakkoStore::fallbackGlowColor;
    const Case cases[] = {
        {"FF0000", {1, 0, 0, 1}},
        {"ff8000", {1, 128 / 255.0, 0, 1}},
        {"+0000FF", {0, 0, 1, 1}},
        {"-0", {0, 0, 0, 1}},
        {"AB123456", {0x12 / 255.0, 0x34 / 255.0, 0x56 / 255.0, 1}}, // bits above 23 are not read
        {"zz", fallback},
        {"", fallback},
        {"-1", fallback},
        {"#FF0000", fallback},
        {"0x10", fallback},
        {"1FFFFFFFF", fallback},
        {"FF 00", fallback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        Rig rig;
        rig.defaults.put("glowHex", std::string(c.hex));
        EXPECT_EQ(rig.make()->glowColor(), c.expected);
    }
    EXPECT_EQ(fallback, (GlowColor{1, 0x7A / 255.0, 0x1A / 255.0, 1}));
}

TEST(TrakkoStoreGlow, settingAColourWritesSixDigitsClampedToTheRange) {
    struct Case {
        GlowColor color;
        const char* hex;
    };
    const Case cases[] = {
        {{1, 0, 0, 1}, "FF0000"},
        {{0.5, 0.2, 1, 0.3}, "8033FF"},
        // Wide-gamut components stay within one byte each.
        {{1.2, -0.1, 0.5, 1}, "FF0080"},
        {{-3, 40, 0, 1}, "00FF00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        Rig rig;
        auto store = rig.make();
        store->setGlowColor(c.color);
        EXPECT_EQ(store->glowHex(), c.hex);
        EXPECT_EQ(rig.defaults.value("glowHex"), DefaultsValue(std::string(c.hex)));
        EXPECT_EQ(rig.changes, 1);
    }

    Rig rig;
    auto store = rig.make();
    rig.defaults.writes.clear();
    // A NaN or infinite component rejects the whole colour: the hex stays at its default, nothing
    // is written and nothing is announced.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (GlowColor color :
         {GlowColor{nan, 0, 0, 1}, GlowColor{0, inf, 0, 1}, GlowColor{0, 0, -inf, 1}})
        store->setGlowColor(color);
    EXPECT_EQ(store->glowHex(), "F6BED8");
    EXPECT_TRUE(rig.defaults.writes.empty());
    EXPECT_EQ(rig.changes, 0);

    // What is read can be written back unchanged.
    store->setGlowHex("3C91E6");
    store->setGlowColor(store->glowColor());
    EXPECT_EQ(store->glowHex(), "3C91E6");
}

// setBinding on a gesture missing from the list changes nothing. On a present gesture, its action
// and its enabled flag are each saved and announced on their own.
TEST(TrakkoStoreMotion, setBindingSavesAndAnnouncesEachPart) {
    Rig rig;
    auto store = rig.make();
    const GestureAction files = GestureAction::withBundleID("files.desktop");

    // Index 2 is taken to be the circle in the default gesture list, as the trailing note says.
    store->motion.gestures.erase(store->motion.gestures.begin() + 2); // the circle
    const MotionSettings before = store->motion;
    rig.defaults.writes.clear();
    store->setBinding(Gesture::circle, files, false);
    EXPECT_EQ(store->motion, before);
    EXPECT_TRUE(rig.defaults.writes.empty());
    EXPECT_EQ(rig.changes, 0);

    store->setBinding(Gesture::vertical, files, false);
    EXPECT_EQ(store->motion.binding(Gesture::vertical),
              (GestureBinding{Gesture::vertical, false, files}));
    // Two writes and two announcements for one call: one for the action, one for the enabled flag.
    EXPECT_EQ(rig.defaults.writes,
              (std::vector<std::string>{"motionSettingsV3", "motionSettingsV3"}));
    EXPECT_EQ(rig.changes, 2);
    EXPECT_EQ(rig.storedMotion(), store->motion);

    store->setBinding(Gesture::shake, std::nullopt, false);
    EXPECT_FALSE(store->motion.binding(Gesture::shake)->enabled);
    // Clearing the shake's action and disabling it raises the count by one here, not two.
    EXPECT_EQ(rig.changes, 3);
    EXPECT_EQ(rig.storedMotion(), store->motion);
}

// Settings whose text is not valid UTF-8 cannot be encoded; saveMotion then writes nothing, and
// the previously stored copy stays as it was.
TEST(TrakkoStoreMotion, settingsThatCannotBeEncodedAreNotWritten) {
    Rig rig;
    auto store = rig.make();
    rig.defaults.writes.clear();
    store->motion.appearance = "\xff\xfe"; // not UTF-8
    store->saveMotion();
    EXPECT_TRUE(rig.defaults.writes.empty());
    // Still the value written at construction, not the invalid text set above.
    EXPECT_EQ(rig.storedMotion().appearance, "system");
}

// Registration happens only when turning on from any status other than enabled; unregistration
// happens only when turning off from any status other than not registered. Each case runs once
// with a working fake and once with a failing one.
TEST(TrakkoStoreLogin, registersOrUnregistersOnlyWhenNeeded) {
    struct Case {
        Status status;
        bool on;
        int registers;
        int unregisters;
    };
    const Case cases[] = {
        {Status::notRegistered, true, 1, 0},     {Status::enabled, true, 0, 0},
        {Status::requiresApproval, true, 1, 0},  {Status::notFound, true, 1, 0},
        {Status::notRegistered, false, 0, 0},    {Status::enabled, false, 0, 1},
        {Status::requiresApproval, false, 0, 1}, {Status::notFound, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "status " << static_cast<int>(c.status) << " on " << c.on);
        for (bool failing : {false, true}) {
            SCOPED_TRACE(failing ? "failing" : "working");
            Rig rig;
            auto store = rig.make();
            rig.login.current = c.status;
            // With a failure set, the fake's calls throw with this text.
            if (failing) rig.login.failure = "no session bus";
            const bool acts = c.registers + c.unregisters > 0;
            // A failing call leaves the store's error text unchanged, and nothing is announced.
            if (failing && acts) {
                try {
                    store->setLaunchAtLogin(c.on);
                    ADD_FAILURE() << "no error";
                } catch (const std::runtime_error& error) {
                    EXPECT_STREQ(error.what(), "no session bus");
                }
                EXPECT_EQ(rig.changes, 0);
            } else {
                store->setLaunchAtLogin(c.on);
                EXPECT_EQ(rig.changes, 1);
                // In the cases that make no call, `c.status == Status::enabled` equals `c.on`, so
                // a failing fake that is never called still agrees with the request.
                EXPECT_EQ(store->launchAtLogin(), failing ? c.status == Status::enabled : c.on);
            }
            // Checked in both branches: a failing call still counts as one attempt.
            EXPECT_EQ(rig.login.registers, c.registers);
            EXPECT_EQ(rig.login.unregisters, c.unregisters);
        }
    }
}

} // namespace
} // namespace kavo
