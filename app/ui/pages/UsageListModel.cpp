/*
 * Gives a QListView the UsageModel's row count and one line of text per row, "kind · tokens ·
 * cost", for display and for accessibility; UsageDelegate does the painting. reload issues an
 * empty reset pair, so attached views ask again for the count and the rows after the model
 * underneath has changed.
 */
#include "app/ui/pages/UsageListModel.h"

#include "app/pages/UsageModel.h"
#include "platform/linux/qt/QtText.h"

namespace kavo {

UsageListModel::UsageListModel(const UsageModel& model, QObject* parent)
    : QAbstractListModel(parent)
    , model_(model) {}

int UsageListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return static_cast<int>(model_.size());
}

QVariant UsageListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    // Other roles get an empty QVariant; the delegate reads the model directly instead.
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
    const UsageRow row = model_.row(static_cast<std::size_t>(index.row()));
    return qtText(row.kind) + QStringLiteral(" · ") + qtText(row.tokens) + QStringLiteral(" · ") +
           qtText(row.cost);
}

void UsageListModel::reload() {
    beginResetModel();
    endResetModel();
}

} // namespace kavo
