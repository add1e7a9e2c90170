#pragma once

#include <QLabel>

namespace kavo {

// A hint under a control or a figure: 11 pt, the secondary text colour,
// wrapped, plain text.
class Caption : public QLabel {
public:
    explicit Caption(const QString& text = {}, QWidget* parent = nullptr);

    // The secondary text colour of the dashboard's pages.
    static QColor secondaryColour();
};

} // namespace kavo
