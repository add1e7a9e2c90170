#pragma once

#include <QWidget>

namespace kavo {

// A key of the keyboard drawn with its title on it ("Højre Alt"), to show
// which key starts a dictation.
class KeyCap final : public QWidget {
public:
    explicit KeyCap(const QString& text = {}, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return text_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

} // namespace kavo
