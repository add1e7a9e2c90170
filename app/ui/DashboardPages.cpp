#include "app/ui/DashboardPages.h"

#include "app/ui/DashboardPage.h"

namespace kavo {

namespace {

// A page whose view is not built yet shows nothing.
class BlankPage final : public DashboardPage {
public:
    using DashboardPage::DashboardPage;
    void refresh() override {}
};

} // namespace

DashboardPage* makeDashboardPage(Page page, const PageContext& context, QWidget* parent) {
    (void)context;
    (void)parent;
    switch (page) {
    case Page::overview:
        return new BlankPage(parent);
    case Page::writing:
        return new BlankPage(parent);
    case Page::trakko:
    case Page::redarGestures:
    case Page::redarShortcuts:
    case Page::redarIgnored:
    case Page::redarGeneral:
        return new BlankPage(parent);
    case Page::api:
        return new BlankPage(parent);
    case Page::usage:
        return new BlankPage(parent);
    case Page::history:
        return new BlankPage(parent);
    case Page::preferences:
        return new BlankPage(parent);
    }
    return new BlankPage(parent);
}

} // namespace kavo
