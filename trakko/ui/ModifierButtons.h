#pragma once

#include "platform/ModifierFlags.h"
#include "trakko/ui/SettingsRowRenderer.h"

#include <QWidget>
#include <functional>

namespace kavo {

class Segments;

// Four segments, any number of them on: Ctrl, Alt, Shift and Super. Its
// flags are the union of the bits of the segments on; the user's every
// click reports them. As a custom control it shows a
// CustomValue<ModifierFlags>.
class ModifierButtons final : public QWidget, public CustomSettingsWidget {
public:
    explicit ModifierButtons(QWidget* parent = nullptr);

    // Called directly, besides act, by the editors that embed the buttons.
    std::function<void(ModifierFlags)> onChanged;

    ModifierFlags flags() const;
    void setFlags(ModifierFlags flags);
    void show(const SettingsControl& control) override;
    Segments* segments() const { return segments_; }

private:
    Segments* segments_ = nullptr;
};

} // namespace kavo
