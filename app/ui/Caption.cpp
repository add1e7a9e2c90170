#include "app/ui/Caption.h"

namespace kavo {

Caption::Caption(const QString& text, QWidget* parent)
    : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    QFont small = font();
    small.setPointSizeF(11);
    setFont(small);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, secondaryColour());
    setPalette(colours);
}

QColor Caption::secondaryColour() {
    // kavoInk at about 60 %, flattened on white: readable on the cards and
    // on the canvas.
    return QColor(0x6b, 0x6e, 0x6d);
}

} // namespace kavo
