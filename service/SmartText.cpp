/*
 * Builds the rewrite call's instructions from the user's prompt, with the default prompt standing
 * in when it is blank.
 */
#include "service/SmartText.h"

#include "service/UnicodeText.h"

namespace kavo::SmartText {

std::string instructions(std::string_view prompt) {
    std::string text = UnicodeText::trimmed(prompt);
    if (text.empty()) text = defaultPrompt;
    text += "\n\n";
    text += plainTextRule;
    return text;
}

} // namespace kavo::SmartText
