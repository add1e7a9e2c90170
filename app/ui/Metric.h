#pragma once

#include "app/ui/GlassCard.h"

#include <QString>
#include <functional>

class QLabel;

namespace kavo {

// A figure on a card: a small symbol and title, the value in large type and
// a note under it. With an action the whole card is a button (pointer,
// keyboard focus, Return or Space).
class Metric final : public GlassCard {
public:
    Metric(const QString& title, const QString& symbol, QWidget* parent = nullptr);

    void setValue(const QString& value);
    void setNote(const QString& note);
    QString value() const;

    // What a click does; none makes the card a plain figure again.
    void setAction(std::function<void()> action);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
    QLabel* value_ = nullptr;
    QLabel* note_ = nullptr;
    std::function<void()> action_;
};

} // namespace kavo
