#pragma once

namespace kavo {

// What the recording capsule shows.
enum class CapsuleMode { idle, recording, processing, ready, failed };

} // namespace kavo
