/*
 * Shrinks the design size to the available area less the frame and centres it in that area.
 */
#include "app/FirstPlacement.h"

namespace quarvel {

QRect FirstPlacement(QSize designSize, const QRect& available, const QMargins& frame)
{
    const QRect room = available.marginsRemoved(frame);
    QRect placement(QPoint(), designSize.boundedTo(room.size()));
    placement.moveCenter(room.center());
    return placement;
}

} // namespace quarvel
