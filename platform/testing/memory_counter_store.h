// A CounterStore for tests: values in memory, and a log of every write in order.
#pragma once

#include "platform/counter_store.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace vantor {

class MemoryCounterStore : public CounterStore {
public:
    // A fresh store has no key, as on a machine's very first start.
    std::unique_ptr<CounterKey> OpenExisting() override;
    void CreateKey() override;

    bool KeyExists() const;
    // Creates the key when needed.
    void Put(const std::string& name, std::uint32_t value);
    std::map<std::string, std::uint32_t> Values() const;
    std::vector<std::string> WriteLog() const;
    void ClearWriteLog();

private:
    friend class MemoryCounterKey;

    mutable std::mutex mutex_;
    bool exists_ = false;
    std::map<std::string, std::uint32_t> values_;
    std::vector<std::string> writeLog_;
};

} // namespace vantor
