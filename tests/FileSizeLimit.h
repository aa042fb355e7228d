#pragma once

#include <csignal>
#include <sys/resource.h>

// Lowers the largest file this process may write, for as long as it lives:
// writing past it fails with EFBIG (SIGXFSZ is ignored meanwhile), the way a
// full disk would. Root ignores folder and file permissions, but not this limit.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : previousHandler(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit lowered = previous;
        lowered.rlim_cur = bytes;
        isActive = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // Whether the limit took effect; a test that relies on it checks this.
    bool active() const { return isActive; }

private:
    void (*previousHandler)(int);
    rlimit previous{};
    bool isActive = false;
};
