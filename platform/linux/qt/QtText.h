#pragma once

#include <QString>
#include <string_view>

namespace kavo {

// Our UTF-8 text as a QString, for the Qt windows and adapters.
inline QString qtText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace kavo
