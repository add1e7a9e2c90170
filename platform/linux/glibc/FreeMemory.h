#pragma once

namespace kavo {

// Hands the free pages of every malloc arena back to the system. After a
// burst of work (loading the encoder, a dictation's request and reply) the
// heap keeps ~12 MB of freed memory mapped for good; a tray program that
// idles for hours should not. Takes a few milliseconds; any thread.
void returnFreeMemory();

} // namespace kavo
