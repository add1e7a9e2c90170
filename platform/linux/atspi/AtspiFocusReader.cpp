#include "platform/linux/atspi/AtspiFocusReader.h"

#include "platform/linux/atspi/AtspiPointers.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace kavo {

namespace {

using Clock = std::chrono::steady_clock;

// What one search may spend. A call to a frozen application takes the whole
// call time-out, far more than the time allowed, so the first such call
// ends the search.
class Budget {
public:
    explicit Budget(AtspiFocusReader::Limits limits)
        : limits_(limits)
        , start_(Clock::now()) {}

    bool spent() const { return failed_ || nodes_ >= limits_.nodes || elapsed() > limits_.time; }
    void countNode() { ++nodes_; }
    // A call failed: the application is gone or does not answer, and every
    // further call to it would wait as long.
    void fail() { failed_ = true; }
    bool failed() const { return failed_; }

private:
    Clock::duration elapsed() const { return Clock::now() - start_; }

    AtspiFocusReader::Limits limits_;
    Clock::time_point start_;
    int nodes_ = 0;
    bool failed_ = false;
};

// The states of `accessible`; none when the call failed (libatspi hands
// back no state set then, having no error to report it with).
StateSetPtr states(AtspiAccessible* accessible, Budget& budget) {
    StateSetPtr set(atspi_accessible_get_state_set(accessible));
    if (!set) budget.fail();
    return set;
}

std::vector<AccessiblePtr> children(AtspiAccessible* accessible, Budget& budget) {
    std::vector<AccessiblePtr> result;
    GError* rawError = nullptr;
    const int count = atspi_accessible_get_child_count(accessible, &rawError);
    GErrorPtr error(rawError);
    if (error || count < 0) {
        budget.fail();
        return result;
    }
    for (int i = 0; i < count && !budget.spent(); ++i) {
        rawError = nullptr;
        AccessiblePtr child(atspi_accessible_get_child_at_index(accessible, i, &rawError));
        error.reset(rawError);
        if (error) {
            budget.fail();
            break;
        }
        if (child) result.push_back(std::move(child));
    }
    return result;
}

// The focused descendant by the application's own search, where it offers
// one (GTK does; Qt does not).
AccessiblePtr focusedByCollection(AtspiAccessible* application, Budget& budget) {
    CollectionPtr collection(atspi_accessible_get_collection_iface(application));
    if (!collection || budget.spent()) return nullptr;
    StateSetPtr focused(atspi_state_set_new(nullptr));
    atspi_state_set_add(focused.get(), ATSPI_STATE_FOCUSED);
    MatchRulePtr rule(atspi_match_rule_new(
        focused.get(), ATSPI_Collection_MATCH_ALL, nullptr, ATSPI_Collection_MATCH_ALL, nullptr,
        ATSPI_Collection_MATCH_ALL, nullptr, ATSPI_Collection_MATCH_ALL, FALSE));
    GError* rawError = nullptr;
    GArrayPtr matches(atspi_collection_get_matches(
        collection.get(), rule.get(), ATSPI_Collection_SORT_ORDER_CANONICAL, 1, TRUE, &rawError));
    GErrorPtr error(rawError);
    if (error || !matches) return nullptr;
    AccessiblePtr first;
    for (guint i = 0; i < matches->len; ++i) {
        AccessiblePtr match(g_array_index(matches.get(), AtspiAccessible*, i));
        if (!first) first = std::move(match);
    }
    return first;
}

// The focused descendant by walking the showing part of the tree, the
// active window first.
AccessiblePtr focusedByWalk(AtspiAccessible* application, Budget& budget) {
    // What is still to visit, the next on top, with its states when they
    // are known already.
    struct Visit {
        AccessiblePtr node;
        StateSetPtr states;
    };
    std::vector<Visit> windows;
    for (AccessiblePtr& window : children(application, budget)) {
        if (budget.spent()) return nullptr;
        StateSetPtr set = states(window.get(), budget);
        if (set) windows.push_back({std::move(window), std::move(set)});
    }
    std::ranges::stable_partition(windows, [](const Visit& window) {
        return !atspi_state_set_contains(window.states.get(), ATSPI_STATE_ACTIVE);
    });
    std::vector<Visit> stack = std::move(windows);
    while (!stack.empty() && !budget.spent()) {
        Visit visit = std::move(stack.back());
        stack.pop_back();
        budget.countNode();
        if (!visit.states) visit.states = states(visit.node.get(), budget);
        AtspiStateSet* set = visit.states.get();
        if (!set) return nullptr;
        if (atspi_state_set_contains(set, ATSPI_STATE_FOCUSED)) return std::move(visit.node);
        // Hidden parts cannot hold the focus; containers that manage their
        // descendants (tables, long lists) make them up on request, by the
        // thousand.
        if (!atspi_state_set_contains(set, ATSPI_STATE_SHOWING) ||
            atspi_state_set_contains(set, ATSPI_STATE_MANAGES_DESCENDANTS))
            continue;
        std::vector<AccessiblePtr> below = children(visit.node.get(), budget);
        for (auto it = below.rbegin(); it != below.rend(); ++it)
            stack.push_back({std::move(*it), nullptr});
    }
    return nullptr;
}

std::optional<TextRange> selectionOf(AtspiAccessible* accessible) {
    TextPtr text(atspi_accessible_get_text_iface(accessible));
    if (!text) return std::nullopt;
    GError* rawError = nullptr;
    const int count = atspi_text_get_n_selections(text.get(), &rawError);
    GErrorPtr error(rawError);
    if (error) return std::nullopt;
    if (count > 0) {
        rawError = nullptr;
        RangePtr range(atspi_text_get_selection(text.get(), 0, &rawError));
        error.reset(rawError);
        if (error || !range) return std::nullopt;
        const auto [start, end] = std::minmax(range->start_offset, range->end_offset);
        return TextRange{start, end - start};
    }
    rawError = nullptr;
    const int caret = atspi_text_get_caret_offset(text.get(), &rawError);
    error.reset(rawError);
    if (error || caret < 0) return std::nullopt;
    return TextRange{caret, 0};
}

std::string idOf(AtspiAccessible* accessible) {
    const AtspiObject* object = ATSPI_OBJECT(accessible);
    if (!object->app || !object->app->bus_name || !object->path) return {};
    return std::string("atspi:") + object->app->bus_name + ":" + object->path;
}

std::optional<AtspiFocusedElement> describe(AtspiAccessible* accessible,
                                            AtspiAccessible* application) {
    AtspiFocusedElement element;
    element.id = idOf(accessible);
    if (element.id.empty()) return std::nullopt;
    GError* rawError = nullptr;
    const AtspiRole role = atspi_accessible_get_role(accessible, &rawError);
    GErrorPtr error(rawError);
    if (error) return std::nullopt;
    element.password = role == ATSPI_ROLE_PASSWORD_TEXT;
    element.terminal = role == ATSPI_ROLE_TERMINAL;
    element.selection = selectionOf(accessible);
    rawError = nullptr;
    GCharPtr name(atspi_accessible_get_name(application, &rawError));
    error.reset(rawError);
    if (!error && name) element.applicationName = name.get();
    return element;
}

} // namespace

std::optional<AtspiFocusedElement> AtspiFocusReader::find(std::int64_t pid) {
    if (pid <= 0 || !connection_.isOpen()) return std::nullopt;
    AccessiblePtr desktop(atspi_get_desktop(0));
    if (!desktop) return std::nullopt;
    Budget budget(limits_);
    // Asking the bus for each application's process costs no call into the
    // application, so a frozen one among them holds nobody up.
    for (AccessiblePtr& application : children(desktop.get(), budget)) {
        if (budget.spent()) break;
        GError* rawError = nullptr;
        const guint applicationPid = atspi_accessible_get_process_id(application.get(), &rawError);
        GErrorPtr error(rawError);
        if (error || applicationPid != pid) continue;
        AccessiblePtr focused = focusedByCollection(application.get(), budget);
        if (!focused && !budget.spent()) focused = focusedByWalk(application.get(), budget);
        if (focused && !budget.failed()) return describe(focused.get(), application.get());
    }
    return std::nullopt;
}

} // namespace kavo
