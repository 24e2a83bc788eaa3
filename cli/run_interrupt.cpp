// Ctrl-C during vantor-cli run.
#include "cli/run_interrupt.h"

#include <pthread.h>

#include <ctime>

namespace vantor::cli {
namespace {

sigset_t InterruptSet()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    return set;
}

} // namespace

InterruptWatch::InterruptWatch()
{
    const sigset_t set = InterruptSet();
    pthread_sigmask(SIG_BLOCK, &set, &previous_);
}

InterruptWatch::~InterruptWatch()
{
    if (!requested_) {
        // Taken here, so that restoring the mask cannot end the process after the summary.
        Requested();
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

bool InterruptWatch::Requested()
{
    if (requested_)
        return true;
    sigset_t pending;
    sigemptyset(&pending);
    if (sigpending(&pending) != 0 || sigismember(&pending, SIGINT) != 1)
        return false;
    const sigset_t set = InterruptSet();
    const timespec now{0, 0};
    sigtimedwait(&set, nullptr, &now);
    requested_ = true;
    return true;
}

} // namespace vantor::cli
