#pragma once

#include "core/AppLanguage.h"
#include "platform/fake/FakeDefaultsDomain.h"
#include "platform/fake/FakeDialogs.h"
#include "platform/fake/FakeInstalledApps.h"
#include "platform/fake/FakeKeyState.h"
#include "platform/fake/FakeKeyboardLayout.h"
#include "platform/fake/FakeLoginItems.h"
#include "platform/fake/FakeMainQueue.h"
#include "platform/fake/FakeWorkspace.h"
#include "trakko/AppCatalog.h"
#include "trakko/TrakkoSettingsModel.h"
#include "trakko/TrakkoStore.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace kavo::testing {

inline const std::string notesID = "org.gnome.TextEditor";
inline const std::string mailID = "org.gnome.Evolution";

// The gesture settings pages over a store in memory, a catalog that has
// scanned two apps, and a layout whose A, B and C keys sit where a US
// keyboard has them (0, 11, 8).
struct SettingsFixture {
    explicit SettingsFixture(AppLanguage language = AppLanguage::danish) {
        installed.apps = {
            {notesID, "Text Editor", "/usr/share/applications/" + notesID + ".desktop", {}},
            {mailID, "Evolution", "/usr/share/applications/" + mailID + ".desktop", {}}};
        store = std::make_unique<TrakkoStore>(defaults, earlier, installed, login);
        store->onChange = [this] { ++changes; };
        catalog = std::make_unique<AppCatalog>(installed, workspace, dialogs, queue, "/apps");
        catalog->refresh();
        queue.runUntilIdle();
        model = std::make_unique<TrakkoSettingsModel>(*store, *catalog, layout, keys, language);
        model->changed = [this] { ++modelChanges; };
        defaults.writes.clear();
    }

    // The control `key` of page `tab` as the page is now; fails the test
    // when there is none.
    SettingsControl control(int tab, const std::string& key) const {
        const SettingsPage page = model->page(tab);
        const SettingsControl* found = findControl(page, key);
        EXPECT_NE(found, nullptr) << "no control " << key << " on page " << tab;
        return found ? *found : SettingsControl{};
    }
    bool has(int tab, const std::string& key) const {
        const SettingsPage page = model->page(tab);
        return findControl(page, key) != nullptr;
    }

    FakeDefaultsDomain defaults;
    FakeDefaultsDomain earlier;
    FakeInstalledApps installed;
    FakeLoginItems login;
    FakeWorkspace workspace;
    FakeDialogs dialogs;
    FakeMainQueue queue;
    FakeKeyState keys;
    FakeKeyboardLayout layout{{{0, "a"}, {11, "b"}, {8, "c"}}};
    std::unique_ptr<TrakkoStore> store;
    std::unique_ptr<AppCatalog> catalog;
    std::unique_ptr<TrakkoSettingsModel> model;
    int changes = 0;
    int modelChanges = 0;
};

} // namespace kavo::testing
