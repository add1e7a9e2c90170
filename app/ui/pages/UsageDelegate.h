#pragma once

#include <QStyledItemDelegate>

namespace kavo {

class UsageModel;

// Draws one API call: its kind and cost, then the model, the tokens (or
// that none were reported) and when it was made.
class UsageDelegate final : public QStyledItemDelegate {
public:
    static constexpr int rowHeight = 52;

    UsageDelegate(const UsageModel& model, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const UsageModel& model_;
};

} // namespace kavo
