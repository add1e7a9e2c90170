#pragma once

#include "trakko/GlowView.h"
#include "trakko/ToastLayout.h"
#include "trakko/ToastView.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kavo::testing {

// Toasts as the feedback puts them up and takes them down; titles measure
// what the test says (40 points unless told).
class FakeToastView final : public ToastView {
public:
    std::map<std::string, double> widths;
    std::vector<ToastLayout> shown;
    int hides = 0;
    std::optional<ToastLayout> onScreen;

    bool visible() const { return onScreen.has_value(); }

    double labelWidth(const std::string& title) const override {
        const auto it = widths.find(title);
        return it == widths.end() ? 40 : it->second;
    }
    void show(const ToastLayout& layout) override {
        shown.push_back(layout);
        onScreen = layout;
    }
    void hide() override {
        ++hides;
        onScreen.reset();
    }
};

// A glow window that remembers what it was told.
class FakeGlowView final : public GlowView {
public:
    bool canMake = true;
    int makes = 0;
    bool made = false;
    std::optional<GlowColor> color;
    std::vector<Point> moves;
    bool onScreen = false;
    std::optional<bool> breathing;
    int hides = 0;

    bool make() override {
        ++makes;
        made = made || canMake;
        return made;
    }
    void setColor(const GlowColor& newColor) override { color = newColor; }
    void moveTo(Point origin) override { moves.push_back(origin); }
    void show(bool breathes) override {
        onScreen = true;
        breathing = breathes;
    }
    void hide() override {
        ++hides;
        onScreen = false;
    }
};

} // namespace kavo::testing
