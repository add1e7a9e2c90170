/*
 * Lists the dashboard's sidebar in order: the overview head, its three voice pages while expanded,
 * the trakko head, its four redar pages while expanded, then preferences. Both heads collapsed
 * gives 3 entries; both expanded gives 10.
 */
#include "app/SidebarModel.h"

namespace kavo {

namespace {

constexpr Page voicePages[] = {Page::writing, Page::history, Page::api};
constexpr Page redarPages[] = {Page::redarGestures, Page::redarShortcuts, Page::redarIgnored,
                               Page::redarGeneral};

} // namespace

std::vector<SidebarModel::Entry> SidebarModel::entries() const {
    std::vector<Entry> entries;
    entries.push_back({Page::overview, true, false, voiceExpanded_});
    if (voiceExpanded_)
        for (Page page : voicePages)
            entries.push_back({page, false, true, false});
    entries.push_back({Page::trakko, true, false, redarExpanded_});
    if (redarExpanded_)
        for (Page page : redarPages)
            entries.push_back({page, false, true, false});
    entries.push_back({Page::preferences, false, false, false});
    return entries;
}

bool SidebarModel::isExpanded(Page head) const {
    if (head == Page::overview) return voiceExpanded_;
    if (head == Page::trakko) return redarExpanded_;
    return false;
}

// Only the two heads toggle; any other page is ignored, and isExpanded reports false for it.
void SidebarModel::toggle(Page head) {
    if (head == Page::overview) voiceExpanded_ = !voiceExpanded_;
    if (head == Page::trakko) redarExpanded_ = !redarExpanded_;
}

// The expanded flag picks one of two suffixes after the page's title.
std::string SidebarModel::foldButtonName(Page head, bool expanded) {
    return std::string("Fold ") + std::string(title(head)) + (expanded ? " sammen" : " ud");
}

} // namespace kavo
