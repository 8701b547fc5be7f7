#pragma once

#include <string>

namespace quarvel::test {

// While it lives, this thread is held to file permissions as any other user is: root's power to pass
// over them (CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH) leaves its effective set, and comes back when the
// object goes. A process without that power is held to them already. Tests skip with SkipReason() where
// the power cannot be set aside.
class PermissionsEnforced {
public:
    PermissionsEnforced();
    ~PermissionsEnforced();
    PermissionsEnforced(const PermissionsEnforced&) = delete;
    PermissionsEnforced& operator=(const PermissionsEnforced&) = delete;

    bool IsEnforced() const { return enforced_; }
    std::string SkipReason() const;

private:
    bool enforced_ = false;
    bool dropped_ = false;
    int error_ = 0;
};

} // namespace quarvel::test
