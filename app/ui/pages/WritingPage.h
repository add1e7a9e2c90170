#pragma once

#include "app/pages/WritingModel.h"
#include "app/ui/DashboardPage.h"

#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kavo {

class Caption;
struct PageContext;

// The Smart tekst page: the choice between the direct and the smart text,
// the system prompt with its counter, and a test of the prompt on a sample
// text. Drawn from WritingModel.
class WritingPage final : public DashboardPage {
public:
    WritingPage(const PageContext& context, QWidget* parent = nullptr);

    void refresh() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* choice(bool smart);
    void updateTestButton();

    WritingModel model_;
    QPushButton* direct_ = nullptr;
    QPushButton* smart_ = nullptr;
    QLabel* directBadge_ = nullptr;
    QLabel* smartBadge_ = nullptr;
    Caption* activeNote_ = nullptr;
    QPlainTextEdit* prompt_ = nullptr;
    Caption* counter_ = nullptr;
    QPushButton* useDefault_ = nullptr;
    QPlainTextEdit* sample_ = nullptr;
    QPushButton* test_ = nullptr;
    Caption* testHint_ = nullptr;
    QLabel* preview_ = nullptr;
    QPushButton* copyPreview_ = nullptr;
    Caption* copyFeedback_ = nullptr;
    QLabel* previewError_ = nullptr;
    // The choice the two buttons are styled for.
    std::optional<bool> styledSmart_;
};

} // namespace kavo
