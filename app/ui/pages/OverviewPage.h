#pragma once

#include "app/pages/OverviewModel.h"
#include "app/ui/DashboardPage.h"

class QLabel;
class QPushButton;

namespace kavo {

class Caption;
class GlassCard;
class KeyCap;
class Metric;
class VoiceOrb;
struct PageContext;

// The Voice overview: the start card while something is missing, the
// month's figures, the card that says how to dictate next, the latest text
// with its copy button and the privacy note. Drawn from OverviewModel.
class OverviewPage final : public DashboardPage {
public:
    OverviewPage(const PageContext& context, QWidget* parent = nullptr);

    void refresh() override;

private:
    OverviewModel model_;
    GlassCard* start_ = nullptr;
    QLabel* keyLine_ = nullptr;
    QPushButton* apiButton_ = nullptr;
    QLabel* permissions_ = nullptr;
    QPushButton* preferencesButton_ = nullptr;
    Metric* words_ = nullptr;
    Metric* tokens_ = nullptr;
    Metric* cost_ = nullptr;
    QLabel* promptHeading_ = nullptr;
    QLabel* promptLine_ = nullptr;
    KeyCap* keyCap_ = nullptr;
    Caption* status_ = nullptr;
    VoiceOrb* orb_ = nullptr;
    Caption* microphone_ = nullptr;
    QLabel* lastText_ = nullptr;
    QPushButton* copy_ = nullptr;
};

} // namespace kavo
