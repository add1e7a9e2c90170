/*
 * Maps each dashboard page to a newly allocated view with `parent` as its Qt parent, built from
 * the shared page context. The trakko entry and the four "redar" entries all yield a
 * GestureSettingsPage, and the window keeps a single one of these in one slot.
 */
#include "app/ui/DashboardPages.h"

#include "app/ui/DashboardPage.h"
#include "app/ui/GestureSettingsPage.h"
#include "app/ui/pages/ApiPage.h"
#include "app/ui/pages/HistoryPage.h"
#include "app/ui/pages/OverviewPage.h"
#include "app/ui/pages/PreferencesPage.h"
#include "app/ui/pages/UsagePage.h"
#include "app/ui/pages/WritingPage.h"

namespace kavo {

DashboardPage* makeDashboardPage(Page page, const PageContext& context, QWidget* parent) {
    // Only a value outside the enumerators gets past this switch. In that case an OverviewPage is
    // returned, so a caller always gets a view back.
    switch (page) {
    case Page::overview:
        return new OverviewPage(context, parent);
    case Page::writing:
        return new WritingPage(context, parent);
    case Page::trakko:
    case Page::redarGestures:
    case Page::redarShortcuts:
    case Page::redarIgnored:
    case Page::redarGeneral:
        return new GestureSettingsPage(context, parent);
    case Page::api:
        return new ApiPage(context, parent);
    case Page::usage:
        return new UsagePage(context, parent);
    case Page::history:
        return new HistoryPage(context, parent);
    case Page::preferences:
        return new PreferencesPage(context, parent);
    }
    // Every page is named above.
    return new OverviewPage(context, parent);
}

} // namespace kavo
