// The end of each window frame. A browser owns the main loop: the frame hands control back to it
// and the call returns at the browser's next animation frame, with the program's stack saved and
// restored around the wait. Elsewhere it returns at once (the swap has already paced the frame).
#pragma once

namespace engine::window::browser {

/// Only plain calls can be suspended, so this and every caller down from main are noexcept.
void HandOverFrame() noexcept;

}  // namespace engine::window::browser
