/*
 * Runs a handler and shows a QuarvelError or any std::exception as an error box; exceptions of
 * other types pass through.
 */
#include "app/HandlerGuard.h"

#include "base/QuarvelError.h"
#include "reporting/Prompts.h"

#include <exception>

namespace quarvel {

void HandlerGuard::Run(const std::function<void()>& handler) const
{
    try {
        handler();
    } catch (const QuarvelError& error) {
        prompts_.ShowError(error.Message());
    } catch (const std::exception& error) {
        prompts_.ShowError(QString::fromLocal8Bit(error.what()));
    }
}

} // namespace quarvel
