#pragma once

#include "trakko/ui/SettingsRowRenderer.h"

#include <QDoubleSpinBox>

namespace kavo {

// The exchange rate as a number in Danish notation (decimal comma, two
// decimals). Every change the user types is reported at once; leaving the
// field reports that the typing is over. As a custom control it shows a
// PreferencesModel::RateValue, and never changes the number under the
// user's typing.
class RateField final : public QDoubleSpinBox, public CustomSettingsWidget {
public:
    explicit RateField(QWidget* parent = nullptr);

    void show(const SettingsControl& control) override;
};

} // namespace kavo
