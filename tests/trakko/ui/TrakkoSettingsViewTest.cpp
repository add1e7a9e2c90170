// The gesture settings view on the offscreen platform: every page drawn
// from a store in memory (saved as PNGs under the build tree's
// screenshots/), clicks on every kind of control reaching the store, page
// refreshes that write nothing, controls that rebuild the page clicked once
// each (the suite runs under AddressSanitizer too), and a catalog refresh
// held back while the user types.
#include "trakko/ui/TrakkoSettingsView.h"

#include "core/GestureRule.h"
#include "tests/support/OffscreenQtTest.h"
#include "tests/trakko/TrakkoDesk.h"
#include "trakko/TrakkoController.h"
#include "trakko/ui/ColorWell.h"
#include "trakko/ui/GestureCard.h"
#include "trakko/ui/GestureCards.h"
#include "trakko/ui/KeyChoice.h"
#include "trakko/ui/LetterField.h"
#include "trakko/ui/ModifierButtons.h"
#include "trakko/ui/Segments.h"
#include "trakko/ui/ShortcutEditor.h"
#include "trakko/ui/Switch.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace kavo {
namespace {

// Bundle IDs of the three fake installed apps listed in SetUp. populate binds notesID and mailID
// and ignores mailID; filesID is used by no rule.
const std::string notesID = "org.gnome.TextEditor";
const std::string mailID = "org.gnome.Evolution";
const std::string filesID = "org.gnome.Nautilus";

// Fixture for one settings view over a controller built from fakes. installed, defaults, login,
// dialogs, queue, controller and layout come from the two bases. The loops below rebuild the whole
// state for each case by resetting view_ and the fakes, then calling SetUp again.
class TrakkoSettingsViewTest : public testsupport::OffscreenQtTest, public testing::TrakkoDesk {
public:
    // Lists the apps before makeController, then refreshes the catalog and runs the queue until
    // idle. The scan runs as background work and posts its result back, so its result lands before
    // any view is built.
    void SetUp() override {
        installed.apps = {{notesID, "Text Editor", "/usr/share/applications/a.desktop", {}},
                          {mailID, "Evolution", "/usr/share/applications/b.desktop", {}},
                          {filesID, "Filer", "/usr/share/applications/c.desktop", {}}};
        makeController();
        controller->catalog().refresh();
        queue.runUntilIdle();
    }

    // A store with a few rules, a shortcut action and ignored apps.
    void populate() {
        TrakkoStore& store = controller->store();
        store.setBinding(Gesture::shake, GestureAction::withBundleID(notesID), true);
        store.setBinding(Gesture::circle,
                         GestureAction::withShortcut(KeyShortcut(11, Modifier::control)), true);
        GestureRule first;
        first.modifier = ShakeAction::Modifier::option;
        first.movement = GestureMode::combined;
        first.action = GestureAction::withBundleID(mailID);
        // second and third start as copies of first and get fresh ids, because ruleKey builds
        // widget keys from the id. third differs from first only in its id; second also changes
        // key code, gesture and action, the last to a shortcut.
        GestureRule second = first;
        second.id = Uuid::random();
        second.keyCode = 0;
        second.gesture = Gesture::circle;
        second.action = GestureAction::withShortcut(KeyShortcut(53, Modifier::command));
        GestureRule third = first;
        third.id = Uuid::random();
        store.motion.shortcuts = {first, second, third};
        store.commitMotion();
        // "gone.app" is not among the installed apps, so the ignored list also holds an ID with no
        // app behind it.
        store.setIgnoredBundleIDs({mailID, "gone.app"});
    }

    // Builds the view on the first call only, so the language argument counts just then; tests
    // that need English reset view_ first. The fixed size keeps screenshots the same size, and
    // settle lets the first layout finish before widgets are looked up.
    TrakkoSettingsView& view(AppLanguage language = AppLanguage::danish) {
        if (!view_) {
            view_ = std::make_unique<TrakkoSettingsView>(*controller, layout, language);
            // Each change the controller reports refreshes the view; this is how store writes made
            // outside the view reach the page.
            controller->onChange = [this] { view_->refresh(); };
            view_->resize(680, 640);
            view_->show();
            settle();
        }
        return *view_;
    }

    // Several rounds of event processing, because handling one event (a click that rebuilds the
    // page, say) may post more.
    static void settle() {
        for (int i = 0; i < 4; ++i)
            QApplication::processEvents();
    }

    void section(int tab) {
        view().showSection(tab);
        settle();
    }

    // Finds a widget by its renderer key. A missing key records a failure and the test goes on;
    // the dynamic_cast gives nullptr when the widget is of another type.
    template <class T = QWidget> T* control(const std::string& key) {
        QWidget* widget = view().renderer().widget(key);
        EXPECT_NE(widget, nullptr) << "no widget " << key;
        return dynamic_cast<T*>(widget);
    }

    // Widget key of one part of a rule: "rule." plus the rule's uuid plus the part, such as
    // ".letter". at() throws for an index past the last rule.
    std::string ruleKey(std::size_t index, const std::string& part) const {
        return "rule." + controller->store().motion.shortcuts.at(index).id.uuidString() + part;
    }

    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice; emitting
    // it by hand imitates the user so the view's handler runs.
    static void choose(QComboBox* box, int index) {
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    }

    // Grabs the settled view and saves it as <name>.png under screenshots().
    void shoot(const std::string& name) {
        settle();
        view().grab().save(QString::fromStdString((screenshots() / (name + ".png")).string()));
    }

    // Reset at the start of each loop pass, before SetUp, so view() builds a fresh view on the new
    // controller in the case's language.
    std::unique_ptr<TrakkoSettingsView> view_;
};

// Six cases times four tabs give 24 screenshots, named like "trakko-settings-shortcuts-en-dark".
// The first-use cases skip populate, so each page shows its empty state.
TEST_F(TrakkoSettingsViewTest,
       EveryPageRendersPopulatedAndAtFirstUseInBothLanguagesAndAppearances) {
    struct Case {
        const char* name;
        AppLanguage language;
        const char* appearance;
        bool populated;
    };
    const Case cases[] = {
        {"da-light", AppLanguage::danish, "light", true},
        {"da-dark", AppLanguage::danish, "dark", true},
        {"en-light", AppLanguage::english, "light", true},
        {"en-dark", AppLanguage::english, "dark", true},
        {"da-first-use", AppLanguage::danish, "light", false},
        {"en-first-use-dark", AppLanguage::english, "dark", false},
    };
    const char* pages[] = {"gestures", "shortcuts", "ignored", "general"};
    for (const auto& c : cases) {
        // A fresh view, defaults and controller for each case, so one case's store never shows in
        // another case's pages.
        view_.reset();
        defaults = FakeDefaultsDomain{};
        SetUp();
        if (c.populated) populate();
        // The appearance is committed before the view exists, so the palette check below sees it
        // from the first build.
        controller->store().motion.appearance = c.appearance;
        controller->store().commitMotion();
        view(c.language);
        for (int tab = 0; tab < 4; ++tab) {
            section(tab);
            const std::string shape = pageShape(view().model().page());
            EXPECT_FALSE(shape.empty());
            // Every group of the page was made into widgets.
            for (const auto& group : view().model().page().groups)
                for (const auto& row : group.rows)
                    for (const auto& c2 : row.controls)
                        EXPECT_NE(view().renderer().widget(c2.key), nullptr) << c2.key;
            shoot(std::string("trakko-settings-") + pages[tab] + "-" + c.name);
        }
        const bool dark = c.appearance == std::string("dark");
        // A Window colour with lightness under 0.5 counts as dark; the palette must follow the
        // stored appearance.
        EXPECT_EQ(view().palette().color(QPalette::Window).lightnessF() < 0.5, dark) << c.name;
    }
}

// Each case gets fresh state, opens its tab, clears the recorded writes and clicks. It then needs
// both the store to show the change and at least one write to defaults.
TEST_F(TrakkoSettingsViewTest, AClickOnEveryKindOfControlWritesThroughTheStore) {
    populate();
    struct Case {
        const char* name;
        int tab;
        std::function<void(TrakkoSettingsViewTest&)> click;
        std::function<bool(TrakkoStore&)> holds;
    };
    const Case cases[] = {
        {"switch", 3, [](TrakkoSettingsViewTest& t) { t.control<Switch>("glowEnabled")->click(); },
         [](TrakkoStore& s) { return !s.glowEnabled(); }},
        {"header switch", 0,
         [](TrakkoSettingsViewTest& t) { t.control<Switch>("enabled.header")->click(); },
         [](TrakkoStore& s) { return !s.enabled(); }},
        {"segments", 0,
         [](TrakkoSettingsViewTest& t) { t.control<Segments>("mode")->segment(0)->click(); },
         [](TrakkoStore& s) { return s.motion.mode == GestureMode::simple; }},
        {"pop-up", 3,
         [](TrakkoSettingsViewTest& t) { choose(t.control<QComboBox>("sensitivity"), 2); },
         [](TrakkoStore& s) { return s.sensitivity() == 2; }},
        {"button", 3,
         [](TrakkoSettingsViewTest& t) {
             // Moving sensitivity to 0 first means a value of 1 afterwards shows that the reset
             // button acted.
             t.controller->store().setSensitivity(0);
             t.settle();
             t.control<QPushButton>("sensitivity.reset")->click();
         },
         [](TrakkoStore& s) { return s.sensitivity() == 1; }},
        {"app pop-up", 0,
         [](TrakkoSettingsViewTest& t) {
             auto* box = t.control<QComboBox>("binding.app");
             choose(box, box->findData(QString::fromStdString(mailID)));
         },
         [](TrakkoStore& s) {
             return s.motion.binding(Gesture::shake)->action.bundleID == mailID;
         }},
        {"modifier buttons", 1,
         [](TrakkoSettingsViewTest& t) {
             // The first rule was made with option held; after the click the check expects option
             // plus shift.
             t.control<ModifierButtons>(t.ruleKey(0, ".modifiers"))
                 ->segments()
                 ->segment(2)
                 ->click();
         },
         [](TrakkoStore& s) {
             return s.motion.shortcuts[0].triggerFlags == (Modifier::option | Modifier::shift);
         }},
        {"letter field", 1,
         [](TrakkoSettingsViewTest& t) {
             auto* field = t.control<LetterField>(t.ruleKey(0, ".letter"));
             // The field is expected to keep only the letter, upper-cased: æ and 1 are dropped, B
             // shows, and the rule stores key code 11.
             QTest::keyClicks(field, QStringLiteral("æ1b"));
             EXPECT_EQ(field->text(), QStringLiteral("B"));
         },
         [](TrakkoStore& s) { return s.motion.shortcuts[0].keyCode == KeyCode{11}; }},
        {"shortcut editor", 0,
         [](TrakkoSettingsViewTest& t) {
             // Card 1 opens the circle binding, which populate set to a shortcut. Adding Alt and a
             // second key turns it into Ctrl+Alt+B followed by Esc, as both the preview and the
             // stored KeyShortcut(11, control|option, 53) show.
             t.control<GestureCards>("cards")->cards().at(1)->click();
             t.settle();
             auto* editor = t.control<ShortcutEditor>("binding.shortcut");
             editor->modifiers()->segments()->segment(1)->click(); // Alt
             choose(editor->secondKey()->popup(), 3);              // Esc after it
             EXPECT_EQ(editor->preview()->text(), QStringLiteral("Ctrl+Alt+B → Esc"));
         },
         [](TrakkoStore& s) {
             return s.motion.binding(Gesture::circle)->action.shortcut ==
                    KeyShortcut(11, Modifier::control | Modifier::option, KeyCode{53});
         }},
        {"shortcut editor clear", 0,
         [](TrakkoSettingsViewTest& t) {
             t.control<GestureCards>("cards")->cards().at(1)->click();
             t.settle();
             t.control<ShortcutEditor>("binding.shortcut")->clearButton()->click();
         },
         [](TrakkoStore& s) { return !s.motion.binding(Gesture::circle)->action.shortcut; }},
    };
    for (const auto& c : cases) {
        view_.reset();
        defaults = FakeDefaultsDomain{};
        SetUp();
        populate();
        section(c.tab);
        // Cleared after the page is shown, so only the click's own writes are counted.
        defaults.writes.clear();
        c.click(*this);
        settle();
        EXPECT_TRUE(c.holds(controller->store())) << c.name;
        EXPECT_FALSE(defaults.writes.empty()) << c.name << " wrote nothing";
    }
}

TEST_F(TrakkoSettingsViewTest, RefreshingAndSwitchingPagesWritesNothing) {
    populate();
    for (int tab = 0; tab < 4; ++tab) {
        section(tab);
        defaults.writes.clear();
        // Values that change under the view: it follows them without a word back.
        controller->store().motion.appearance = tab % 2 ? "dark" : "light";
        controller->store().motion.shortcuts[0].triggerFlags = Modifier::command;
        controller->store().motion.hideOnRepeat = !controller->store().motion.hideOnRepeat;
        view().refresh();
        // A second refresh over an unchanged model must not write either.
        view().refresh();
        settle();
        EXPECT_TRUE(defaults.writes.empty()) << "page " << tab;
    }
    defaults.writes.clear();
    controller->store().setEnabled(false);
    controller->store().setSensitivity(2);
    settle();
    // Exactly these two keys, in this order: the refreshes that onChange triggers add nothing.
    EXPECT_EQ(defaults.writes, (std::vector<std::string>{"enabled", "sensitivity"}))
        << "only the store's own writes";
    section(3);
    // The General page switch and the header switch both show the stored value.
    EXPECT_FALSE(control<Switch>("enabled")->isChecked());
    EXPECT_EQ(control<QComboBox>("sensitivity")->currentIndex(), 2);
    EXPECT_FALSE(control<Switch>("enabled.header")->isChecked());
}

TEST_F(TrakkoSettingsViewTest, ControlsThatRebuildThePageCanEachBeClicked) {
    populate();
    struct Case {
        const char* name;
        int tab;
        std::function<void(TrakkoSettingsViewTest&)> click;
    };
    const Case cases[] = {
        {"mode", 0, [](auto& t) { t.template control<Segments>("mode")->segment(0)->click(); }},
        {"card", 0,
         [](auto& t) { t.template control<GestureCards>("cards")->cards().at(1)->click(); }},
        {"action kind", 0,
         [](auto& t) { t.template control<Segments>("binding.kind")->segment(1)->click(); }},
        {"binding switch", 0,
         [](auto& t) { t.template control<Switch>("binding.enabled")->click(); }},
        {"add rule", 1, [](auto& t) { t.template control<QPushButton>("rule.add")->click(); }},
        {"remove rule", 1,
         [](auto& t) { t.template control<QPushButton>(t.ruleKey(1, ".remove"))->click(); }},
        {"rule movement", 1,
         [](auto& t) {
             t.template control<Segments>(t.ruleKey(0, ".movement"))->segment(0)->click();
         }},
        {"rule gesture", 1,
         [](auto& t) { choose(t.template control<QComboBox>(t.ruleKey(0, ".gesture")), 1); }},
        {"rule action kind", 1,
         [](auto& t) { t.template control<Segments>(t.ruleKey(2, ".kind"))->segment(1)->click(); }},
        {"ignored remove", 2,
         [](auto& t) {
             // Keys of ignored rows hold the row index and the bundle ID; mailID is row 0 because
             // populate listed it first.
             t.template control<QPushButton>("ignored.0." + mailID + ".remove")->click();
         }},
        {"ignore add", 2, [](auto& t) { choose(t.template control<QComboBox>("ignore.add"), 3); }},
        {"other app", 2,
         [](auto& t) {
             auto* box = t.template control<QComboBox>("ignore.add");
             // The last entry of the add menu is the one that asks for a file; the count after the
             // loop expects exactly one file panel over all cases.
             choose(box, box->count() - 1);
         }},
        {"login failing", 3,
         [](auto& t) {
             // The fake login items fail the next change, so the switch is clicked with the
             // failure in place; login is reset for each case.
             t.login.failure = "read-only";
             t.template control<Switch>("login")->click();
         }},
        {"default colour", 3,
         [](auto& t) { t.template control<QPushButton>("glow.default")->click(); }},
        {"appearance", 3, [](auto& t) { choose(t.template control<QComboBox>("appearance"), 2); }},
    };
    for (const auto& c : cases) {
        view_.reset();
        defaults = FakeDefaultsDomain{};
        login = FakeLoginItems{};
        SetUp();
        populate();
        section(c.tab);
        // The current page widget and shape, kept to tell afterwards whether the click rebuilt the
        // page.
        QWidget* before = view().scrollArea()->widget();
        const std::string shapeBefore = pageShape(view().model().page());
        c.click(*this);
        settle();
        // A new widget is required only when the shape changed; a page of the same shape may be
        // updated in place.
        if (pageShape(view().model().page()) != shapeBefore) {
            EXPECT_NE(view().scrollArea()->widget(), before) << c.name << ": rendered anew";
        }
        // The page on show matches the model, whatever happened.
        EXPECT_TRUE(view().renderer().refresh(view().model().page())) << c.name;
    }
    EXPECT_EQ(dialogs.filePanels.size(), 1u) << "\"Andet…\" asked for a file";
}

TEST_F(TrakkoSettingsViewTest, ACatalogScanWaitsWhileTheUserTypesInALetterField) {
    populate();
    section(1);
    // The window is made active so that setFocus takes effect; focus in the letter field is what
    // makes the view report userTyping.
    QApplication::setActiveWindow(&view());
    auto* field = control<LetterField>(ruleKey(0, ".letter"));
    field->setFocus();
    settle();
    ASSERT_TRUE(view().userTyping());
    QWidget* page = view().scrollArea()->widget();

    // A new app and a catalog scan arrive while the field has focus: the scan result comes in, but
    // the page is kept and the refresh is only marked pending.
    installed.apps.push_back({"org.kde.kate", "Kate", "/opt/kate.desktop", {}});
    controller->catalog().refresh();
    queue.runUntilIdle();
    settle();
    EXPECT_EQ(view().scrollArea()->widget(), page) << "no new page under the user's typing";
    EXPECT_TRUE(view().model().refreshPending());

    // Moving focus to another control ends the typing, so the pending refresh runs and the first
    // rule's app pop-up now lists Kate.
    control<QPushButton>("rule.add")->setFocus();
    settle();
    EXPECT_NE(view().scrollArea()->widget(), page) << "the scan goes in once typing ends";
    EXPECT_FALSE(view().model().refreshPending());
    auto* box = control<QComboBox>(ruleKey(0, ".app"));
    EXPECT_GE(box->findText(QStringLiteral("Kate")), 0);
}

TEST_F(TrakkoSettingsViewTest, AnotherSectionTakesTheFocusAwayAndUnknownSectionsAreIgnored) {
    populate();
    section(1);
    QApplication::setActiveWindow(&view());
    control<LetterField>(ruleKey(0, ".letter"))->setFocus();
    settle();
    ASSERT_NE(QApplication::focusWidget(), nullptr);

    section(1);
    EXPECT_NE(QApplication::focusWidget(), nullptr) << "the same section keeps the focus";
    // Tabs run from 0 to 3; -1 and 4 leave the selected tab at 1.
    for (int ignoredSection : {-1, 4}) {
        view().showSection(ignoredSection);
        EXPECT_EQ(view().model().selectedTab(), 1);
    }
    section(2);
    EXPECT_EQ(view().model().selectedTab(), 2);
    // Changing to another section clears the focus entirely, while the new page's widgets are in
    // place.
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
    EXPECT_NE(view().renderer().widget("ignore.add"), nullptr);
}

TEST_F(TrakkoSettingsViewTest, TheUpdateButtonFollowsTheCheck) {
    section(3);
    auto* button = control<QPushButton>("updates");
    EXPECT_EQ(button->text(), QStringLiteral("Søg efter opdateringer…"));
    button->click();
    settle();
    EXPECT_TRUE(controller->updates().checking());
    // Looked up again because the check may have rebuilt the page and replaced the button.
    button = control<QPushButton>("updates");
    EXPECT_EQ(button->text(), QStringLiteral("Søger…"));
    EXPECT_FALSE(button->isEnabled());
    shoot("trakko-settings-general-checking");
}

TEST_F(TrakkoSettingsViewTest, TheColourWellWritesOnlyTheAcceptedColour) {
    section(3);
    auto* well = control<ColorWell>("glowColor");
    well->click();
    settle();
    ASSERT_NE(well->dialog(), nullptr);
    defaults.writes.clear();
    well->dialog()->setCurrentColor(QColor(10, 20, 30));
    // Colours picked before accept write nothing. Only the last one, 40,50,60, is saved, as hex 28
    // 32 3C.
    well->dialog()->setCurrentColor(QColor(40, 50, 60));
    settle();
    EXPECT_TRUE(defaults.writes.empty()) << "nothing while the user is still choosing";
    well->dialog()->accept();
    settle();
    EXPECT_EQ(controller->store().glowHex(), "28323C");
    EXPECT_EQ(defaults.writes, std::vector<std::string>{"glowHex"});
}

} // namespace
} // namespace kavo
