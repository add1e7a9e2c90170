#pragma once

#include <string>

namespace kavo::Kroner {

// `amount` Danish kroner as currency in the "da_DK" locale ("12,35 kr.",
// with the locale's own spacing characters).
std::string format(double amount);

// A dollar estimate shown in kroner at the user's manual rate.
std::string fromUSD(double usd, double usdToDKK);

} // namespace kavo::Kroner
