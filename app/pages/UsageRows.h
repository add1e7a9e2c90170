#pragma once

#include "app/pages/UsageRow.h"
#include "service/UsageEntry.h"

#include <string>

namespace kavo {

// What one ledger entry shows.
class UsageRows {
public:
    static UsageRow make(const UsageEntry& entry);
    // A rewrite call: marked "smart", or, in older entries without a kind,
    // made with the smart-text model.
    static bool isRewrite(const UsageEntry& entry);
    // Dollars as the dashboard writes them: "$0.0045".
    static std::string dollars(double amount);
};

} // namespace kavo
