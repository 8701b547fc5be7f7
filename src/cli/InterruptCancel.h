#pragma once

#include <array>
#include <csignal>

namespace quarvel {

class CancelFlag;

// While it lives, Ctrl-C (SIGINT) and SIGTERM, the end a system or a service manager asks for, ask
// the flag's operation to stop before its next archive, as the window's Cancel does, instead of
// killing the process in the middle of one.
class InterruptCancel {
public:
    explicit InterruptCancel(CancelFlag& flag);
    ~InterruptCancel();
    InterruptCancel(const InterruptCancel&) = delete;
    InterruptCancel& operator=(const InterruptCancel&) = delete;

private:
    static constexpr std::array<int, 2> Signals{SIGINT, SIGTERM};

    std::array<struct sigaction, Signals.size()> previous_{};
};

} // namespace quarvel
