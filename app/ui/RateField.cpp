/*
 * Sets up a Danish-locale spin box for the rate. Through act, it forwards each user edit and the
 * end of editing to the RateValue held in the control's custom field; show writes the model's
 * value back. Each callback is checked before use, and a control whose custom field holds another
 * type is ignored.
 */
#include "app/ui/RateField.h"

#include "app/pages/PreferencesModel.h"

namespace kavo {

namespace {

const PreferencesModel::RateValue* rateOf(const SettingsControl& control) {
    // The pointer form of any_cast gives null, not an exception, when custom holds no RateValue.
    return std::any_cast<PreferencesModel::RateValue>(&control.custom);
}

} // namespace

RateField::RateField(QWidget* parent)
    : QDoubleSpinBox(parent) {
    setLocale(QLocale(QLocale::Danish, QLocale::Denmark));
    setDecimals(2);
    setRange(PreferencesModel::lowestRate, PreferencesModel::highestRate);
    setSingleStep(0.05);
    setSuffix(QStringLiteral(" kr."));
    setFixedWidth(120);
    setAlignment(Qt::AlignRight);
    // show() sets the value with signals blocked, so these are the user's.
    connect(this, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        if (act)
            act([value](const SettingsControl& control) {
                const auto* rate = rateOf(control);
                if (rate && rate->edited) rate->edited(value);
            });
    });
    connect(this, &QDoubleSpinBox::editingFinished, this, [this] {
        if (act)
            act([](const SettingsControl& control) {
                const auto* rate = rateOf(control);
                if (rate && rate->finished) rate->finished();
            });
    });
}

void RateField::show(const SettingsControl& control) {
    const auto* rate = rateOf(control);
    // While the field has focus, the user's typing wins and is left alone; the value is set only
    // when it differs.
    if (!rate || hasFocus()) return;
    if (value() != rate->value) setValue(rate->value);
}

} // namespace kavo
