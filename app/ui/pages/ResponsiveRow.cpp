/*
 * Lays its widgets out in a grid whose number of columns follows its own width. Each resize asks
 * columnsFor how many equal columns fit, and arrange re-places every item row by row. add
 * re-arranges with one column per item, so a new row starts fully side by side until it is
 * resized.
 */
#include "app/ui/pages/ResponsiveRow.h"

#include <QGridLayout>
#include <QResizeEvent>
#include <algorithm>

namespace kavo {

ResponsiveRow::ResponsiveRow(int spacing, QWidget* parent)
    : QWidget(parent) {
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setSpacing(spacing);
}

void ResponsiveRow::add(QWidget* widget, int stretch) {
    widget->setParent(this);
    items_.push_back(widget);
    stretches_.push_back(stretch);
    arrange(static_cast<int>(items_.size()));
}

QSize ResponsiveRow::minimumSizeHint() const {
    int width = 0;
    for (QWidget* item : items_)
        width = std::max(width, item->minimumSizeHint().width());
    // The height of the arrangement in force.
    return {width, grid_->minimumSize().height()};
}

int ResponsiveRow::columnsFor(int width) const {
    const int count = static_cast<int>(items_.size());
    for (int columns = count; columns > 1; --columns) {
        // The widest item decides every column's width.
        int widest = 0;
        for (QWidget* item : items_)
            widest = std::max(widest, item->minimumSizeHint().width());
        // Example: with three items whose widest minimum is 200 and spacing 16, three columns need
        // 632 px. At a width of 500, two columns need 416 and fit. Below 416 the items stack in
        // one column.
        if (columns * widest + (columns - 1) * grid_->horizontalSpacing() <= width) return columns;
    }
    return 1;
}

void ResponsiveRow::arrange(int columns) {
    // Most resizes keep the same count; returning early spares the grid from being rebuilt on each
    // of them.
    if (columns == columns_) return;
    columns_ = columns;
    for (QWidget* item : items_)
        grid_->removeWidget(item);
    // Stretches are cleared first, so a column left over from a wider arrangement keeps no share.
    // Each remaining column then takes the largest stretch among its items.
    for (int column = 0; column < grid_->columnCount(); ++column)
        grid_->setColumnStretch(column, 0);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const int index = static_cast<int>(i);
        grid_->addWidget(items_[i], index / columns, index % columns);
        grid_->setColumnStretch(index % columns,
                                std::max(grid_->columnStretch(index % columns), stretches_[i]));
    }
    updateGeometry();
}

void ResponsiveRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange(columnsFor(event->size().width()));
}

} // namespace kavo
