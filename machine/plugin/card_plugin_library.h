// A card plugin's shared library, loaded and checked: the file, its entry symbol and its table.
#pragma once

#include "machine/plugin/card_plugin_abi.h"

#include <string>

namespace vantor {

// Why a plugin was not taken; None once it is loaded.
enum class CardPluginRefusal {
    None,
    NoSuchFile,
    NotRegularFile,
    CannotLoad,
    NoEntry,
    NoTable,
    WrongVersion,
    TableTooSmall,
    MissingOperation,
    OpenFailed,
};

// The size of the first version's table: a plugin's table may be larger (built against a later
// header that appended operations), never smaller.
inline constexpr std::size_t kCardPluginTableMinimumSize = sizeof(vantor_card_plugin_table);

// Loads the library at `path` with dlopen and checks what it exports. The operator names the
// file, and loading it runs its code: that is the point of a plugin. Only the resolved absolute
// path of a regular file is loaded, so no search path or relative name picks a different one.
// Unloaded on destruction; whoever opened a card from the table closes it first.
class CardPluginLibrary {
public:
    CardPluginLibrary() = default;
    ~CardPluginLibrary();
    CardPluginLibrary(const CardPluginLibrary&) = delete;
    CardPluginLibrary& operator=(const CardPluginLibrary&) = delete;

    // None and the table on success; otherwise the refusal, with `reason` saying what was found.
    CardPluginRefusal Load(const std::string& path, std::string& reason);
    const vantor_card_plugin_table* Table() const { return table_; }
    // The absolute path actually loaded (empty before).
    const std::string& ResolvedPath() const { return resolved_; }

private:
    CardPluginRefusal CheckTable(std::string& reason) const;
    void Unload();

    void* handle_ = nullptr;
    const vantor_card_plugin_table* table_ = nullptr;
    std::string resolved_;
};

} // namespace vantor
