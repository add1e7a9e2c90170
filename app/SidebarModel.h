#pragma once

#include "dictation/Page.h"

#include <string>
#include <vector>

namespace kavo {

// The dashboard's sidebar: Voice with its pages, Redar with the gesture
// pages, then the preferences. The two heads fold their pages away; folding
// hides entries only, the page on show stays. Usage has no entry (it is
// reached from the overview and the menu).
class SidebarModel {
public:
    struct Entry {
        Page page;
        bool isHead = false;   // Voice or Redar, with a fold button
        bool isChild = false;  // indented under its head
        bool expanded = false; // for a head
    };

    std::vector<Entry> entries() const;

    bool isExpanded(Page head) const;
    // Folds or unfolds Voice (overview) or Redar (trakko); other pages
    // have nothing to fold.
    void toggle(Page head);

    // The fold button's accessible name: what pressing it does.
    static std::string foldButtonName(Page head, bool expanded);

private:
    bool voiceExpanded_ = true;
    bool redarExpanded_ = false;
};

} // namespace kavo
