#pragma once

#include <QWidget>
#include <vector>

class QGridLayout;

namespace kavo {

// Widgets side by side while the width allows it, in fewer columns when the
// page is narrow (down to one above the other), so a card never runs off
// the right edge of a narrow window.
class ResponsiveRow final : public QWidget {
public:
    explicit ResponsiveRow(int spacing = 16, QWidget* parent = nullptr);

    // Adds a widget after the others, with its share of the row's width.
    void add(QWidget* widget, int stretch = 1);
    // Items as they are laid out now.
    int columns() const { return columns_; }

    // As narrow as the widest single item; the row fits whatever it gets.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int columnsFor(int width) const;
    void arrange(int columns);

    QGridLayout* grid_ = nullptr;
    std::vector<QWidget*> items_;
    std::vector<int> stretches_;
    int columns_ = 0;
};

} // namespace kavo
