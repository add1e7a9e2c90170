/*
 * Empties a layout by taking its first item until none is left, recursing into nested layouts and
 * deleting each item wrapper at once.
 */
#include "app/ui/DiscardLater.h"

#include <QLayout>
#include <QWidget>

namespace kavo {

void discardLater(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        if (QLayout* inner = item->layout()) discardLater(inner);
        delete item;
    }
}

} // namespace kavo
