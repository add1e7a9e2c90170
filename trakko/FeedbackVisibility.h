#pragma once

namespace kavo {

// What the toast says happened to an app: it is in front now, or it was
// just hidden.
enum class FeedbackVisibility { shown, hidden };

} // namespace kavo
