/*
 * Builds a padded card with a symbol and title row, the value in large type and a Caption note,
 * pushed to the top by a stretch. Setting an action turns the card into a button: it gains a
 * pointing cursor and keyboard focus, runs the action on a left release inside the card or on
 * Return, Enter or Space, and draws a pink ring while focused. Without an action, mouse and key
 * events go to the base class unchanged.
 */
#include "app/ui/Metric.h"

#include "app/ui/BrandPainter.h"
#include "app/ui/Caption.h"
#include "trakko/ui/Symbols.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace kavo {

Metric::Metric(const QString& title, const QString& symbol, QWidget* parent)
    : GlassCard(parent, 16)
    , title_(title) {
    auto* head = new QHBoxLayout;
    head->setSpacing(6);
    auto* icon = new QLabel(this);
    icon->setPixmap(
        symbolPixmap(symbol, QSize(14, 14), BrandPainter::kavoPink(), devicePixelRatioF()));
    head->addWidget(icon);
    auto* name = new QLabel(title, this);
    QFont nameFont = name->font();
    nameFont.setPointSizeF(11);
    nameFont.setWeight(QFont::DemiBold);
    name->setFont(nameFont);
    head->addWidget(name, 1);
    content()->addLayout(head);

    value_ = new QLabel(this);
    // Plain text, so a value that contains markup characters is shown literally.
    value_->setTextFormat(Qt::PlainText);
    QFont valueFont = value_->font();
    valueFont.setPointSizeF(22);
    valueFont.setWeight(QFont::DemiBold);
    value_->setFont(valueFont);
    content()->addWidget(value_);

    note_ = new Caption({}, this);
    content()->addWidget(note_);
    content()->addStretch(1);
    setAccessibleName(title);
}

void Metric::setValue(const QString& value) {
    value_->setText(value);
    setAccessibleDescription(value);
}

void Metric::setNote(const QString& note) {
    note_->setText(note);
}

QString Metric::value() const {
    return value_->text();
}

void Metric::setAction(std::function<void()> action) {
    action_ = std::move(action);
    setCursor(action_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(action_ ? Qt::StrongFocus : Qt::NoFocus);
}

void Metric::mouseReleaseEvent(QMouseEvent* event) {
    // Checking the release position means that a press dragged off the card and released outside
    // it runs nothing.
    if (action_ && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint())) {
        action_();
        return;
    }
    GlassCard::mouseReleaseEvent(event);
}

void Metric::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (action_ && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        action_();
        return;
    }
    GlassCard::keyPressEvent(event);
}

void Metric::paintEvent(QPaintEvent* event) {
    GlassCard::paintEvent(event);
    if (!hasFocus()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(BrandPainter::kavoPink(), 1.5));
    painter.setBrush(Qt::NoBrush);
    // The ring is inset 1.5 pixels with radius 13, just inside the card's radius-14 outline, so it
    // follows the rounded corners.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 13, 13);
}

} // namespace kavo
