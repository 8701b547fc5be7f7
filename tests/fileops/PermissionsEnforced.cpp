/*
 * Sets aside CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH in the calling thread's effective capability
 * set, using the raw capget and capset system calls. The constructor reads the sets first. If
 * neither bit is effective, permissions already hold and nothing changes. Otherwise it clears both
 * bits and remembers whether that worked. The destructor restores the bits only when the
 * constructor removed them. When reading or writing fails, errno is kept for SkipReason().
 */
#include "PermissionsEnforced.h"

#include <cerrno>
#include <cstring>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace quarvel::test {

namespace {

// Both capabilities are below 32, in the first word of the sets.
constexpr unsigned OverrideBits = (1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH);

struct Capabilities {
    // Version 3 of the header with pid 0 addresses the calling thread; version 3 uses two data
    // words.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
};

bool Read(Capabilities& capabilities)
{
    return syscall(SYS_capget, &capabilities.header, capabilities.data) == 0;
}

bool Write(Capabilities& capabilities)
{
    return syscall(SYS_capset, &capabilities.header, capabilities.data) == 0;
}

// Reads the current sets and writes them back with only word 0's effective bits changed. Turning
// the bits on adds only those also in the permitted set, since capset rejects effective bits that
// are not permitted.
bool SetOverride(bool on)
{
    Capabilities capabilities;
    if (!Read(capabilities))
        return false;
    if (on)
        capabilities.data[0].effective |= capabilities.data[0].permitted & OverrideBits;
    else
        capabilities.data[0].effective &= ~OverrideBits;
    return Write(capabilities);
}

} // namespace

PermissionsEnforced::PermissionsEnforced()
{
    Capabilities capabilities;
    if (!Read(capabilities)) {
        error_ = errno;
        return;
    }
    if ((capabilities.data[0].effective & OverrideBits) == 0) {
        enforced_ = true;
        return;
    }
    // errno is read right after SetOverride fails, so it holds the failing capget or capset error;
    // success leaves error_ at 0.
    dropped_ = SetOverride(false);
    enforced_ = dropped_;
    error_ = dropped_ ? 0 : errno;
}

PermissionsEnforced::~PermissionsEnforced()
{
    // Only bits this object removed are raised again, so a process that never had them is not
    // asked for them.
    if (dropped_)
        SetOverride(true);
}

std::string PermissionsEnforced::SkipReason() const
{
    return std::string("cannot set aside the power to pass over file permissions (") + std::strerror(error_) + ")";
}

} // namespace quarvel::test
