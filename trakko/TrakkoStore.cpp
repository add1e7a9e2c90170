/*
 * Implements the gesture store. The constructor imports earlier preferences, registers defaults
 * and caches each plain setting. It then loads the stored gesture settings, or builds defaults
 * from the installed apps and older keys, migrates and saves them, and marks the domain
 * initialized. The plain setters update their cached field, write its defaults key, then call
 * notify so the onChange listener reacts. All gesture bindings live in `motion` and are saved as
 * one JSON blob. The glow colour is kept as six hex digits and converted on each read and write.
 * Launch at login is read from the login items service each time, never cached.
 */
#include "trakko/TrakkoStore.h"

#include "core/Json.h"
#include "trakko/EarlierSettings.h"
#include "trakko/TrakkoMigration.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <utility>

namespace kavo {

namespace {

// Keys of the defaults domain: each plain setting has its own key, while all gesture settings
// share motionKey as a single encoded blob.
const std::string initializedKey = "initialized";
const std::string enabledKey = "enabled";
const std::string sensitivityKey = "sensitivity";
const std::string moveToPointerScreenKey = "moveToPointerScreen";
const std::string glowEnabledKey = "glowEnabled";
const std::string glowHexKey = "glowHex";
const std::string ignoredBundleIDsKey = "ignoredBundleIDs";
const std::string motionKey = "motionSettingsV3";
// Written by versions before the gesture settings: read at creation only.
const std::string actionsKey = "actions";
const std::string aiSettingsKey = "aiSettingsV2";

// Six hex digits, RRGGBB, the same form setGlowColor writes.
const std::string defaultGlowHex = "F6BED8";

// Sensitivity has three levels, 0...2: a stored 5 reads as 2 and -1 as 0. Taking int64 lets stored
// integers clamp rather than truncate first.
int clampedSensitivity(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, 2));
}

// An unsigned 32-bit number in base 16: an optional sign, then one or more
// hexadecimal digits and nothing else. A negative value other than zero does
// not fit.
std::optional<std::uint32_t> parseHex32(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    // Accumulates in 64 bits so the check after each digit catches overflow before it could wrap:
    // "100000000" fails on its ninth digit.
    std::uint64_t value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        value = value * 16 + static_cast<std::uint64_t>(digit);
        if (value > UINT32_MAX) return std::nullopt;
    }
    // "-0" is accepted as zero; "-1" is rejected.
    if (negative && value != 0) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

} // namespace

TrakkoStore::TrakkoStore(DefaultsDomain& defaults, DefaultsDomain& earlier,
                         const InstalledApps& apps, LoginItems& loginItems)
    : defaults_(defaults)
    , loginItems_(loginItems) {
    // Import runs first, so every read below, firstLaunch_ included, sees the carried-over values.
    TrakkoMigration::importPreferences(earlier, defaults_);
    firstLaunch_ = !defaults_.boolValue(initializedKey).value_or(false);

    // Registered defaults answer only for keys that hold nothing.
    defaults_.registerDefaults({
        {enabledKey, true},
        {sensitivityKey, std::int64_t{1}},
        {moveToPointerScreenKey, true},
        {glowEnabledKey, true},
        {glowHexKey, defaultGlowHex},
        {ignoredBundleIDsKey, std::vector<std::string>{}},
    });

    // A stored value of the wrong type reads as absent and does not fall
    // back to its default: false, 0, as the platform's plain reads give.
    enabled_ = defaults_.boolValue(enabledKey).value_or(false);
    sensitivity_ = clampedSensitivity(defaults_.integer(sensitivityKey).value_or(0));
    moveToPointerScreen_ = defaults_.boolValue(moveToPointerScreenKey).value_or(false);
    glowEnabled_ = defaults_.boolValue(glowEnabledKey).value_or(false);
    glowHex_ = defaults_.string(glowHexKey).value_or(defaultGlowHex);
    ignoredBundleIDs_ =
        defaults_.stringArray(ignoredBundleIDsKey).value_or(std::vector<std::string>{});

    // Defaults are built only when no gesture blob is stored or it cannot be decoded; the older
    // keys imported below then overwrite parts of those defaults.
    if (!loadStoredMotion()) {
        motion = MotionSettings::defaults(
            installedDefaultID(apps, "ChatGPT", "com.openai.chat"),
            installedDefaultID(apps, "Claude", "com.anthropic.claudefordesktop"));
        // The shared defaults name the notes app of another desktop; here
        // the circle opens a text editor that is installed, or nothing.
        for (GestureBinding& binding : motion.gestures)
            if (binding.gesture == Gesture::circle)
                binding.action = GestureAction::withBundleID(defaultNotesApp(apps));
        // These older blobs are read only on this path; once the gesture blob is saved, later
        // launches ignore them.
        if (auto actions = defaults_.data(actionsKey))
            EarlierSettings::importActions(motion, actions->bytes);
        if (auto ai = defaults_.data(aiSettingsKey))
            EarlierSettings::importAppearance(motion, ai->bytes);
    }

    // Runs on both paths, so a stored blob is migrated too, and the save right after puts the
    // migrated form in the defaults.
    motion.migrateCombinedShake();
    saveMotion();
    defaults_.set(initializedKey, true);
}

bool TrakkoStore::loadStoredMotion() {
    auto stored = defaults_.data(motionKey);
    if (!stored) return false;
    try {
        motion = decodeJson<MotionSettings>(stored->bytes);
        return true;
    } catch (const DecodingError& error) {
        // Most likely written by a newer version. The defaults take over and
        // are saved over it, so the first copy that could not be read is put
        // aside where that version (or a person) can still find it.
        const std::string backupKey(unreadableMotionKey);
        // Only the first unreadable copy is kept; a later failure does not overwrite the backup.
        if (!defaults_.value(backupKey)) defaults_.set(backupKey, *stored);
        std::cerr << "kavo: gesture settings could not be read (" << error.what()
                  << "); starting from the defaults, the stored copy is kept under " << backupKey
                  << '\n';
        return false;
    }
}

// A name match wins over the preferred ID, which counts only if installed; otherwise the binding
// gets no app.
std::optional<std::string> TrakkoStore::installedDefaultID(const InstalledApps& apps,
                                                           std::string_view name,
                                                           std::string_view preferred) {
    if (auto id = apps.idForName(name)) return id;
    if (apps.isInstalled(preferred)) return std::string(preferred);
    return std::nullopt;
}

// Takes the first installed editor in list order, else the system's plain-text handler, which may
// also be absent.
std::optional<std::string> TrakkoStore::defaultNotesApp(const InstalledApps& apps) {
    static constexpr std::string_view editors[] = {"org.gnome.TextEditor", "org.gnome.gedit",
                                                   "org.kde.kwrite", "org.xfce.mousepad"};
    for (std::string_view editor : editors)
        if (apps.isInstalled(editor)) return std::string(editor);
    return apps.defaultHandler("text/plain");
}

void TrakkoStore::notify() {
    if (onChange) onChange();
}

void TrakkoStore::setEnabled(bool enabled) {
    enabled_ = enabled;
    defaults_.set(enabledKey, enabled);
    notify();
}

void TrakkoStore::setSensitivity(int sensitivity) {
    sensitivity_ = clampedSensitivity(sensitivity);
    defaults_.set(sensitivityKey, std::int64_t{sensitivity_});
    notify();
}

void TrakkoStore::setMoveToPointerScreen(bool move) {
    moveToPointerScreen_ = move;
    defaults_.set(moveToPointerScreenKey, move);
    notify();
}

void TrakkoStore::setGlowEnabled(bool enabled) {
    glowEnabled_ = enabled;
    defaults_.set(glowEnabledKey, enabled);
    notify();
}

// The list is stored as given, with no sorting or removal of duplicates.
void TrakkoStore::setIgnoredBundleIDs(std::vector<std::string> ids) {
    ignoredBundleIDs_ = std::move(ids);
    defaults_.set(ignoredBundleIDsKey, ignoredBundleIDs_);
    notify();
}

void TrakkoStore::setGlowHex(std::string hex) {
    glowHex_ = std::move(hex);
    defaults_.set(glowHexKey, glowHex_);
    notify();
}

// Text that does not parse, such as an empty string or one starting with '#', gives
// fallbackGlowColor. "FF8000" gives red 1.0, green 128/255 ≈ 0.502, blue 0 and alpha 1. Bits above
// the low 24 are masked off, so "1FF8000" reads the same.
GlowColor TrakkoStore::glowColor() const {
    auto value = parseHex32(glowHex_);
    if (!value) return fallbackGlowColor;
    auto component = [&](int shift) {
        return static_cast<double>((*value >> shift) & 0xFF) / 255.0;
    };
    return {component(16), component(8), component(0), 1.0};
}

void TrakkoStore::setGlowColor(const GlowColor& color) {
    const double components[] = {color.red, color.green, color.blue};
    for (double c : components)
        if (!std::isfinite(c)) return;
    // A wide-gamut colour reaches outside 0...1; unclamped it would give a
    // negative or three-digit component that reads back as another colour.
    auto byte = [](double c) {
        return static_cast<unsigned>(std::clamp(std::round(c * 255.0), 0.0, 255.0));
    };
    // Six digits plus the terminator; each byte is at most 255, so each takes exactly two digits.
    char hex[7];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", byte(color.red), byte(color.green),
                  byte(color.blue));
    setGlowHex(hex);
}

// If encoding throws, nothing is written: the stored blob keeps its old contents while `motion` in
// memory differs.
void TrakkoStore::saveMotion() {
    std::string encoded;
    try {
        encoded = encodeJson(motion);
    } catch (const Json::exception&) {
        return;
    }
    defaults_.set(motionKey, DefaultsData{std::move(encoded)});
}

// saveMotion alone does not notify; code that edits `motion` directly calls this to both save and
// announce.
void TrakkoStore::commitMotion() {
    saveMotion();
    notify();
}

// An unknown gesture changes nothing. Action and enabled state are saved and announced separately,
// so passing both fires onChange twice.
void TrakkoStore::setBinding(Gesture gesture, std::optional<GestureAction> action,
                             std::optional<bool> enabled) {
    auto binding =
        std::find_if(motion.gestures.begin(), motion.gestures.end(),
                     [gesture](const GestureBinding& b) { return b.gesture == gesture; });
    if (binding == motion.gestures.end()) return;
    if (action) {
        binding->action = std::move(*action);
        saveMotion();
        notify();
    }
    if (enabled) {
        // onChange may have changed motion.gestures; look the binding up again.
        binding = std::find_if(motion.gestures.begin(), motion.gestures.end(),
                               [gesture](const GestureBinding& b) { return b.gesture == gesture; });
        if (binding == motion.gestures.end()) return;
        binding->enabled = *enabled;
        saveMotion();
        notify();
    }
}

// Any status other than enabled counts as off.
bool TrakkoStore::launchAtLogin() const {
    return loginItems_.status() == LoginItems::Status::enabled;
}

LoginItems::Status TrakkoStore::launchAtLoginStatus() const {
    return loginItems_.status();
}

// Registers when turning on from any status but enabled, and unregisters when turning off from any
// status but notRegistered. notify runs even when neither call was made.
void TrakkoStore::setLaunchAtLogin(bool on) {
    const LoginItems::Status status = loginItems_.status();
    if (on && status != LoginItems::Status::enabled) loginItems_.registerApp();
    if (!on && status != LoginItems::Status::notRegistered) loginItems_.unregisterApp();
    notify();
}

} // namespace kavo
