/*
 * Wraps a four-segment, multi-select Segments row as a modifier picker: segment index i stands for
 * bits[i], flags() ORs the bits of the segments that are on, and setFlags() sets every segment
 * from a mask.
 */
#include "trakko/ui/ModifierButtons.h"

#include "platform/linux/qt/QtText.h"
#include "service/PlatformWording.h"
#include "trakko/ui/Segments.h"

#include <QHBoxLayout>
#include <array>

namespace kavo {

namespace {

// The order must match the order of the labels passed to Segments below.
constexpr std::array<ModifierFlags, 4> bits{Modifier::control, Modifier::option, Modifier::shift,
                                            Modifier::command};

} // namespace

ModifierButtons::ModifierButtons(QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    segments_ = new Segments(
        {qtText(PlatformWording::modifierControl), qtText(PlatformWording::modifierOption),
         qtText(PlatformWording::modifierShift), qtText(PlatformWording::modifierCommand)},
        true, this, 50);
    layout->addWidget(segments_);
    // The clicked index is ignored; the whole mask is read again, so one click reports every
    // modifier that is on.
    segments_->onClicked = [this](int) {
        const ModifierFlags now = flags();
        if (onChanged) onChanged(now);
        if (act)
            act([now](const SettingsControl& control) {
                const auto* value = std::any_cast<CustomValue<ModifierFlags>>(&control.custom);
                if (value && value->changed) value->changed(now);
            });
    };
}

ModifierFlags ModifierButtons::flags() const {
    ModifierFlags flags = 0;
    // Example: segments 0 and 2 on give Modifier::control | Modifier::shift.
    for (std::size_t i = 0; i < bits.size(); ++i)
        if (segments_->isOn(static_cast<int>(i))) flags |= bits[i];
    return flags;
}

void ModifierButtons::setFlags(ModifierFlags flags) {
    // Setting from code is silent, because Segments' setOn() does not call onClicked.
    for (std::size_t i = 0; i < bits.size(); ++i)
        segments_->setOn(static_cast<int>(i), (flags & bits[i]) != 0);
}

void ModifierButtons::show(const SettingsControl& control) {
    if (const auto* value = std::any_cast<CustomValue<ModifierFlags>>(&control.custom))
        setFlags(value->value);
}

} // namespace kavo
