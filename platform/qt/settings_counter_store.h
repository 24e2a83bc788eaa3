// The counter store on QSettings: the per-user settings of organisation "数控钻孔软件", application "Vantor".
#pragma once

#include "platform/counter_store.h"

namespace vantor {

// On Windows this is the registry key Software\数控钻孔软件\Vantor itself; elsewhere the native
// per-user settings file of that organisation and application. The key exists once that file
// (or registry key) exists.
class SettingsCounterStore : public CounterStore {
public:
    std::unique_ptr<CounterKey> OpenExisting() override;
    void CreateKey() override;
};

} // namespace vantor
