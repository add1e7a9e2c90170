#pragma once

#include "trakko/ui/SettingsRowRenderer.h"

#include <QLineEdit>

namespace kavo {

// A field for one optional letter A-Z: 32 points wide, centred. Every edit
// keeps only the first ASCII letter, upper-cased, shows it and reports it
// (possibly empty). As a custom control it shows a CustomValue<std::string>;
// it never changes its text under the user's typing.
class LetterField final : public QLineEdit, public CustomSettingsWidget {
public:
    explicit LetterField(QWidget* parent = nullptr);

    void show(const SettingsControl& control) override;
};

} // namespace kavo
