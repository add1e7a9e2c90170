#pragma once

#include "app/DashboardHost.h"
#include "app/PageContext.h"
#include "app/SidebarModel.h"
#include "dictation/Page.h"

#include <QMainWindow>
#include <array>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace kavo {

class AppStore;
class DashboardPage;

// The dashboard: the sidebar on the left, the page the session names on
// the right under its title and subtitle. One window for the life of the
// program; closing it only hides it (the program lives on in the tray).
class DashboardWindow final : public QMainWindow, public DashboardHost {
public:
    explicit DashboardWindow(const PageContext& context);

    // Shows the session's current page and the record button's state.
    void refresh();
    // Shown and raised, sized and centred on the pointer's screen the
    // first time.
    void showOrRaise() override;
    void activate() override;

    // The page on show.
    Page shownPage() const { return shown_; }
    // The view of a page, once it was shown.
    DashboardPage* pageView(Page page) const;

private:
    void rebuildSidebar();
    void placeOnFirstShow();

    PageContext context_;
    AppStore& store_;
    SidebarModel sidebar_;
    QVBoxLayout* entries_ = nullptr;
    QPushButton* record_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    DashboardPage* pageFor(Page page);

    std::array<DashboardPage*, allPages.size()> pageWidgets_{};
    QWidget* banner_ = nullptr;
    QLabel* bannerText_ = nullptr;
    Page shown_ = Page::overview;
    bool placed_ = false;
};

} // namespace kavo
