// Ctrl-C during vantor-cli run: taken as a request to end the run, not as the end of the process.
#pragma once

#include <signal.h>

namespace vantor::cli {

// While it lives, SIGINT is blocked in this thread and in every thread it starts later, and stays
// pending until Requested() takes it: the run then ends with its summary and the bar cleared. No
// handler and no global flag: the kernel keeps the pending signal. On destruction the old mask
// is restored; a Ctrl-C taken by then is not delivered again.
class InterruptWatch {
public:
    InterruptWatch();
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    // True once Ctrl-C was pressed.
    bool Requested();

private:
    sigset_t previous_{};
    bool requested_ = false;
};

} // namespace vantor::cli
