/*
 * Maps each dashboard page to its title, icon symbol name and subtitle through one table indexed
 * by the enum's value. It also finds a page again from its title with a linear search over
 * allPages.
 */
#include "dictation/Page.h"

namespace kavo {

namespace {

struct PageText {
    std::string_view title;
    std::string_view icon;
    std::string_view subtitle;
};

// Rows follow the enum's declaration order, because textOf indexes by the underlying value. A
// reordered or added enumerator needs its row moved or added here, and the array size changed with
// it.
constexpr std::array<PageText, 11> pageTexts{{
    {"Voice", "waveform", "Fra tanke til tekst. Uden at afbryde dit flow."},
    {"Smart tekst", "sparkles", "Dine ord. Din tone. Lidt mere flow."},
    {"Redar", "cursorarrow.motionlines", "Dine apps og genveje. En bevægelse væk."},
    {"Bevægelser", "hand.draw", "Vælg, hvad et ryst eller en cirkel skal gøre."},
    {"Genveje", "command", "Egne genveje med hver sin bevægelse."},
    {"Ignorér", "eye.slash", "Vælg de apps, hvor musebevægelser skal holde pause."},
    {"Generelt", "slider.horizontal.3", "Tilpas følsomhed, udseende og adfærd for Redar."},
    {"API", "key.horizontal", "Din nøgle. Din forbindelse. Direkte til OpenAI."},
    {"Forbrug", "chart.bar.xaxis", "Et klart overblik over dit lokale API-forbrug."},
    {"Historik", "clock.arrow.circlepath", "Dine indtalinger og den tekst, de blev til."},
    {"Indstillinger", "slider.horizontal.3",
     "Få kavo flow til at passe til din måde at arbejde på."},
}};

const PageText& textOf(Page page) {
    return pageTexts[static_cast<std::size_t>(page)];
}

} // namespace

std::string_view title(Page page) {
    return textOf(page).title;
}
std::string_view icon(Page page) {
    return textOf(page).icon;
}
std::string_view subtitle(Page page) {
    return textOf(page).subtitle;
}

// The comparison is exact and case-sensitive, so "generelt" finds nothing. The first match wins,
// and every title in the table is distinct.
std::optional<Page> pageNamed(std::string_view title) {
    for (Page page : allPages)
        if (textOf(page).title == title) return page;
    return std::nullopt;
}

} // namespace kavo
