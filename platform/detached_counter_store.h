// A counter store that keeps nothing: for loads on a desk, which must not change the machine's
// production counters. It never has a key, so a save writes nothing.
#pragma once

#include "platform/counter_store.h"

#include <memory>

namespace vantor {

class DetachedCounterStore : public CounterStore {
public:
    std::unique_ptr<CounterKey> OpenExisting() override { return nullptr; }
    void CreateKey() override {}
};

} // namespace vantor
