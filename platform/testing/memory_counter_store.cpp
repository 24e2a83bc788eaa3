// In-memory counter store.
#include "platform/testing/memory_counter_store.h"

namespace vantor {

// A key holds no values of its own: it reads and writes the store's map under the store's mutex,
// so all keys opened on one store see the same values. OpenExisting gives a key only after
// CreateKey or Put has set the exists flag. The log is filled only by writes through a key, so
// values seeded with Put change the map but do not appear in it.
class MemoryCounterKey : public CounterKey {
public:
    explicit MemoryCounterKey(MemoryCounterStore& store) : store_(store) {}

    std::optional<std::uint32_t> Read(const std::string& name) override
    {
        std::lock_guard lock(store_.mutex_);
        const auto found = store_.values_.find(name);
        if (found == store_.values_.end())
            return std::nullopt;
        return found->second;
    }

    void Write(const std::string& name, std::uint32_t value) override
    {
        std::lock_guard lock(store_.mutex_);
        store_.values_[name] = value;
        // Logged even when the value is unchanged; the log holds names only.
        store_.writeLog_.push_back(name);
    }

private:
    // A reference, so the store must outlive its keys.
    MemoryCounterStore& store_;
};

std::unique_ptr<CounterKey> MemoryCounterStore::OpenExisting()
{
    std::lock_guard lock(mutex_);
    if (!exists_)
        return nullptr;
    return std::make_unique<MemoryCounterKey>(*this);
}

void MemoryCounterStore::CreateKey()
{
    std::lock_guard lock(mutex_);
    exists_ = true;
}

bool MemoryCounterStore::KeyExists() const
{
    std::lock_guard lock(mutex_);
    return exists_;
}

void MemoryCounterStore::Put(const std::string& name, std::uint32_t value)
{
    std::lock_guard lock(mutex_);
    exists_ = true;
    values_[name] = value;
}

std::map<std::string, std::uint32_t> MemoryCounterStore::Values() const
{
    std::lock_guard lock(mutex_);
    return values_;
}

std::vector<std::string> MemoryCounterStore::WriteLog() const
{
    std::lock_guard lock(mutex_);
    return writeLog_;
}

void MemoryCounterStore::ClearWriteLog()
{
    std::lock_guard lock(mutex_);
    writeLog_.clear();
}

} // namespace vantor
