#pragma once

#include <QWidget>
#include <functional>
#include <vector>

class QAbstractButton;
class QButtonGroup;

namespace kavo {

// A row of segments of which one (or, with `multiple`, any number) is on.
// Each segment is at least 88 × 28 points. A click by the user calls
// onClicked with the segment's index; setting segments from code calls
// nothing.
class Segments final : public QWidget {
public:
    Segments(const std::vector<QString>& labels, bool multiple, QWidget* parent = nullptr,
             int minimumSegmentWidth = 88);

    std::function<void(int index)> onClicked;

    int count() const { return static_cast<int>(buttons_.size()); }
    // The one segment on; -1 for none.
    int selected() const;
    void setSelected(int index);
    bool isOn(int index) const;
    void setOn(int index, bool on);
    QAbstractButton* segment(int index) const {
        return buttons_.at(static_cast<std::size_t>(index));
    }

private:
    void restyle();

    std::vector<QAbstractButton*> buttons_;
    QButtonGroup* group_ = nullptr;
};

} // namespace kavo
