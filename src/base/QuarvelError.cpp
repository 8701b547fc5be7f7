/*
 * Keeps the QString message unconverted beside the std::string copy that what() returns.
 */
#include "base/QuarvelError.h"

namespace quarvel {

QuarvelError::QuarvelError(const QString& message)
    : std::runtime_error(message.toStdString())
    , message_(message)
{
}

} // namespace quarvel
