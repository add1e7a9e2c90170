#pragma once

#include "dictation/Page.h"

#include <QWidget>

namespace kavo {

// One page of the dashboard. The window builds a page on its first visit
// and calls refresh() whenever the session changes while the page exists;
// refresh() brings the controls in line with the stores without writing to
// them and without disturbing what the user is typing.
class DashboardPage : public QWidget {
public:
    using QWidget::QWidget;

    virtual void refresh() = 0;
    // Called when the page comes on show. The gesture settings serve five
    // sidebar entries with one view and pick their section here.
    virtual void pageShown(Page page) { (void)page; }
};

} // namespace kavo
