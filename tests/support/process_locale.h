// Sets the whole process locale for one test, as a GUI toolkit does from the environment, and
// puts the old one back. The tests' de_DE.UTF-8 is compiled into the build folder (LOCPATH).
#pragma once

#include <clocale>
#include <string>

namespace vantor::testing {

inline constexpr const char* kCommaDecimalLocale = "de_DE.UTF-8";

class ProcessLocale {
public:
    explicit ProcessLocale(const char* name) : previous_(std::setlocale(LC_ALL, nullptr))
    {
        active_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ProcessLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
    ProcessLocale(const ProcessLocale&) = delete;
    ProcessLocale& operator=(const ProcessLocale&) = delete;

    bool Active() const { return active_; }

private:
    std::string previous_;
    bool active_ = false;
};

} // namespace vantor::testing
