// The per-user store of the production counters: a key holding 32-bit values by name.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vantor {

// An open key. Each caller opens its own, so the UI thread and the executor may hold one each.
class CounterKey {
public:
    virtual ~CounterKey() = default;

    // Names are UTF-8. A missing value reads as nullopt.
    virtual std::optional<std::uint32_t> Read(const std::string& name) = 0;
    virtual void Write(const std::string& name, std::uint32_t value) = 0;
};

class CounterStore {
public:
    virtual ~CounterStore() = default;

    // Opens the key only when it already exists; nullptr when it does not.
    virtual std::unique_ptr<CounterKey> OpenExisting() = 0;

    // Makes the key exist. The application framework does this after the counters were first
    // loaded, which is why the very first start finds no key.
    virtual void CreateKey() = 0;
};

} // namespace vantor
