#pragma once

class QLayout;

namespace kavo {

// Empties `layout`, nested layouts too: their widgets are hidden at once and
// deleted once control is back in the event loop, so a control that is
// among them may be the one whose signal asked for the rebuild.
void discardLater(QLayout* layout);

} // namespace kavo
