#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>

namespace kavo {

// The microphone's sign on the overview: an orb with a microphone
// symbol that breathes with the input level while a recording runs. Its
// animation timer runs only while the orb is on screen and recording, so an
// idle dashboard costs nothing.
class VoiceOrb final : public QWidget {
public:
    // `level` reads the input level, 0 to 1, on each frame.
    explicit VoiceOrb(std::function<double()> level, QWidget* parent = nullptr);

    void setRecording(bool recording);
    bool recording() const { return recording_; }
    bool animating() const { return timer_.isActive(); }

    QSize sizeHint() const override { return {88, 88}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateTimer();
    void step();

    std::function<double()> level_;
    QTimer timer_;
    bool recording_ = false;
    // The drawn level follows the input smoothly.
    double shown_ = 0;
};

} // namespace kavo
