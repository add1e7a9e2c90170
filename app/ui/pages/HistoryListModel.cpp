/*
 * Presents the HistoryModel to a Qt view without storing any rows itself: rowCount and data read
 * the model on each call. After the HistoryModel changes, reload() or repaint() tells the view.
 */
#include "app/ui/pages/HistoryListModel.h"

#include "app/pages/HistoryModel.h"
#include "platform/linux/qt/QtText.h"

namespace kavo {

HistoryListModel::HistoryListModel(const HistoryModel& model, QObject* parent)
    : QAbstractListModel(parent)
    , model_(model) {}

int HistoryListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: no row has children.
    if (parent.isValid()) return 0;
    return static_cast<int>(model_.size());
}

QVariant HistoryListModel::data(const QModelIndex& index, int role) const {
    // Rows past the model's current size return an empty value.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    switch (role) {
    case Qt::DisplayRole:
    // The display and accessible text is the entry text followed by each badge, separated by " ·
    // ".
    case Qt::AccessibleTextRole: {
        const HistoryRow row = model_.row(static_cast<std::size_t>(index.row()));
        QString text = qtText(row.text);
        for (const std::string& badge : row.badges)
            text += QStringLiteral(" · ") + qtText(badge);
        return text;
    }
    case Qt::AccessibleDescriptionRole:
        // One fixed accessible description for every row, pointing to the actions menu.
        return QStringLiteral("Højreklik eller tryk på menutasten for handlinger");
    default:
        return {};
    }
}

void HistoryListModel::reload() {
    // The reset holds nothing in between because the data already changed inside HistoryModel; the
    // view reads rowCount again afterwards.
    beginResetModel();
    endResetModel();
}

void HistoryListModel::repaint() {
    // With no rows, index(0) would be invalid, so no signal is sent.
    if (rowCount() == 0) return;
    // Marks every row as changed so the view repaints them with their current states.
    Q_EMIT dataChanged(index(0), index(rowCount() - 1));
}

} // namespace kavo
