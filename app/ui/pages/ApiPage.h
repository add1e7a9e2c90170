#pragma once

#include "app/pages/ApiModel.h"
#include "app/ui/DashboardPage.h"

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kavo {

class Caption;
struct PageContext;

// The API page: the key field with its buttons and status line, the
// built-in tests, the transcription model, the links to OpenAI and the
// notes on the key and the terms. Drawn from ApiModel.
class ApiPage final : public DashboardPage {
public:
    ApiPage(const PageContext& context, QWidget* parent = nullptr);

    void refresh() override;

private:
    void save();

    ApiModel model_;
    QLabel* status_ = nullptr;
    QLineEdit* key_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* testConnection_ = nullptr;
    QPushButton* testTranscription_ = nullptr;
    QPushButton* testInsertion_ = nullptr;
    QPushButton* remove_ = nullptr;
    QComboBox* models_ = nullptr;
    Caption* modelNote_ = nullptr;
    // The names the picker lists, in its order.
    std::vector<ApiModel::Model> listed_;
};

} // namespace kavo
