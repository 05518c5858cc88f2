#pragma once

class QWidget;

namespace dt::screens {

// Centres a window on its screen: left = (screen width - window width) / 2 and likewise for
// the top, halves truncated, with the full screen size (the taskbar is not taken off). The
// main window, the log viewer and the re-send dialog use it.
void centreOnScreen(QWidget& window);

}  // namespace dt::screens
