#pragma once

#include "app/PageContext.h"
#include "dictation/Page.h"

class QWidget;

namespace kavo {

class DashboardPage;

// The page view for a page of the dashboard, made on its first visit.
DashboardPage* makeDashboardPage(Page page, const PageContext& context, QWidget* parent);

} // namespace kavo
