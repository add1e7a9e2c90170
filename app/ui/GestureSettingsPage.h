#pragma once

#include "app/ui/DashboardPage.h"

namespace kavo {

struct PageContext;
class TrakkoSettingsView;

// The gesture settings inside the dashboard: one view serves the four
// "Redar" entries of the sidebar and shows the section of the entry chosen.
class GestureSettingsPage final : public DashboardPage {
public:
    GestureSettingsPage(const PageContext& context, QWidget* parent = nullptr);

    void refresh() override;
    void pageShown(Page page) override;

    TrakkoSettingsView* view() const { return view_; }
    // The section an entry of the sidebar stands for; -1 for pages that are
    // not the gesture settings.
    static int sectionOf(Page page);

private:
    TrakkoSettingsView* view_ = nullptr;
};

} // namespace kavo
