#pragma once

#include <algorithm>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace quarvel::test {

// Keeps the process from opening anything more while it lives, so that a folder that exists
// cannot be listed, whoever runs the test (permissions do not stop the superuser). The limit is
// lowered first, so that filling it takes a few hundred descriptors, not a million.
class NoFreeDescriptors {
public:
    NoFreeDescriptors()
    {
        getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit lowered = saved_;
        lowered.rlim_cur = std::min<rlim_t>(saved_.rlim_cur, 512);
        setrlimit(RLIMIT_NOFILE, &lowered);
        for (int descriptor; (descriptor = dup(STDERR_FILENO)) >= 0;)
            taken_.push_back(descriptor);
    }
    ~NoFreeDescriptors()
    {
        for (const int descriptor : taken_)
            close(descriptor);
        setrlimit(RLIMIT_NOFILE, &saved_);
    }
    NoFreeDescriptors(const NoFreeDescriptors&) = delete;
    NoFreeDescriptors& operator=(const NoFreeDescriptors&) = delete;

private:
    rlimit saved_{};
    std::vector<int> taken_;
};

} // namespace quarvel::test
