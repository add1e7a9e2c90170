#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace kavo {

// The pages of the dashboard, in the order of its sidebar. A page's raw
// value is its Danish title.
enum class Page {
    overview,
    writing,
    trakko,
    redarGestures,
    redarShortcuts,
    redarIgnored,
    redarGeneral,
    api,
    usage,
    history,
    preferences,
};

inline constexpr std::array<Page, 11> allPages{
    Page::overview,       Page::writing,      Page::trakko,       Page::redarGestures,
    Page::redarShortcuts, Page::redarIgnored, Page::redarGeneral, Page::api,
    Page::usage,          Page::history,      Page::preferences};

// The title, which is also the raw value.
std::string_view title(Page page);
// The symbol name of the page's icon.
std::string_view icon(Page page);
std::string_view subtitle(Page page);
// The page with exactly this title, or none.
std::optional<Page> pageNamed(std::string_view title);

} // namespace kavo
