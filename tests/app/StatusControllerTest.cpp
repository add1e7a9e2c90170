// The tray icon follows the two feature switches, and only them: the
// session's ten changes a second while it records redraw nothing.
#include "app/StatusController.h"

#include "tests/app/ShellRig.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kavo {
namespace {

struct RecordingTray final : TrayView {
    void show(const StatusState& state) override { shown.push_back(state); }
    std::vector<StatusState> shown;
};

TEST(StatusControllerTest, TheIconAndTooltipFollowBothSwitches) {
    struct Case {
        bool dictation;
        bool gestures;
        const char* tooltip;
    };
    const Case cases[] = {
        {true, true, "kavo flow · Voice aktiv · Redar aktiv"},
        {false, true, "kavo flow · Voice på pause · Redar aktiv"},
        {true, false, "kavo flow · Voice aktiv · Redar slået fra"},
        {false, false, "kavo flow · Voice på pause · Redar slået fra"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tooltip);
        testsupport::ShellRig rig;
        RecordingTray tray;
        StatusController status(rig.session(), tray);
        rig.session().setEnabled(c.dictation);
        rig.session().trakko().store().setEnabled(c.gestures);
        status.update();
        ASSERT_FALSE(tray.shown.empty());
        EXPECT_EQ(tray.shown.back(), (StatusState{c.dictation, c.gestures, c.tooltip}));
    }
}

TEST(StatusControllerTest, ChangesThatLeaveTheIconAloneDrawNothing) {
    testsupport::ShellRig rig;
    RecordingTray tray;
    StatusController status(rig.session(), tray);
    rig.session().onChange = [&status] { status.update(); };
    ASSERT_EQ(tray.shown.size(), 1u) << "drawn once at the start";

    // A recording: its ticks change the seconds and the level ten times a
    // second.
    rig.startRecording();
    ASSERT_EQ(rig.session().phase(), AppStore::Phase::recording);
    rig.queue.advance(3.0);
    EXPECT_EQ(tray.shown.size(), 1u);

    rig.session().setEnabled(false);
    ASSERT_EQ(tray.shown.size(), 2u);
    EXPECT_FALSE(tray.shown.back().active);
}

} // namespace
} // namespace kavo
