/*
 * Checks that each page comes back from its exact title, that the lookup is case-sensitive and
 * rejects empty text, and pins a few titles, one shared icon and a subtitle.
 */
#include "dictation/Page.h"

#include <gtest/gtest.h>

namespace kavo {
namespace {

TEST(Page, RestoredOnlyFromItsExactTitle) {
    for (Page page : allPages)
        EXPECT_EQ(pageNamed(title(page)), page) << title(page);
    EXPECT_EQ(title(Page::overview), "Voice");
    EXPECT_EQ(title(Page::preferences), "Indstillinger");
    EXPECT_FALSE(pageNamed("voice"));
    EXPECT_FALSE(pageNamed(""));
    EXPECT_EQ(icon(Page::redarGeneral), icon(Page::preferences));
    EXPECT_EQ(subtitle(Page::api), "Din nøgle. Din forbindelse. Direkte til OpenAI.");
}

} // namespace
} // namespace kavo
