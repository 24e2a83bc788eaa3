// Reaching the HAL rig a test runs in: pins set and read with halcmd, waits with generous limits.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

namespace vantor::testing {

// A pin's or parameter's value as halcmd prints it ("TRUE", "1000", "0x0000FFFF").
inline std::string HalGet(const std::string& name)
{
    const std::string command = "halcmd getp " + name + " 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return "";
    char buffer[128] = {};
    std::string text;
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        text += buffer;
    pclose(pipe);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

inline bool HalSet(const std::string& name, const std::string& value)
{
    return std::system(("halcmd setp " + name + " " + value).c_str()) == 0;
}

inline long HalNumber(const std::string& name) { return std::strtol(HalGet(name).c_str(), nullptr, 0); }

// Polls every millisecond; the limit is seconds, far above what the rig needs, never a timing.
inline bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace vantor::testing
