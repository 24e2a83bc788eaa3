// Runs a worker's pass over and over on its own thread until told to stop.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace vantor {

// The pass paces itself (it sleeps on the machine's clock); the runner only loops. Stop() clears
// the flag and joins: the pass in progress finishes, nothing is killed.
class PassRunner {
public:
    explicit PassRunner(std::function<void()> pass) : pass_(std::move(pass)) {}
    ~PassRunner() { Stop(); }
    PassRunner(const PassRunner&) = delete;
    PassRunner& operator=(const PassRunner&) = delete;

    void Start();
    void Stop();
    bool Running() const { return running_.load(); }

private:
    std::function<void()> pass_;
    std::atomic<bool> running_{false};
    std::thread thread_;
};

} // namespace vantor
