#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

namespace quarvel {

// What a window system is expected to add around a window's client area: borders and a title
// bar. The real frame is known only once the window is shown, after its first placement.
inline constexpr QMargins ExpectedWindowFrame(8, 32, 8, 8);

// The client area a window opens with: its design size, shrunk to what the screen's available
// area holds with the frame around it, and centred there, so that its title bar is on screen
// however large the screen's scale makes the design.
QRect FirstPlacement(QSize designSize, const QRect& available, const QMargins& frame = ExpectedWindowFrame);

} // namespace quarvel
