// An injected write error: while an object of this class lives, no file of the process may grow
// past the limit, and a write beyond it fails with EFBIG, as a full disk fails with ENOSPC.
#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <cstddef>

namespace inward_test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(std::size_t bytes) {
        // The signal's default would end the process; ignored, the write reports the error.
        previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        ::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    sighandler_t previousHandler_ = SIG_DFL;
};

}  // namespace inward_test
