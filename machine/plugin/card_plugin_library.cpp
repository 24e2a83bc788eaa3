// Loading a card plugin: resolve, load, find the entry, check the table.
#include "machine/plugin/card_plugin_library.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace vantor {
namespace {

// Turns a plugin path into a checked table of card operations. Load drops whatever was loaded
// before, resolves the path to an absolute regular file, opens that with dlopen, calls its entry
// function for the table and lets CheckTable vet the result. The first step that fails ends the
// load with its own refusal and a reason text. After a refusal neither handle nor table is kept,
// so Table() is non-null only after a successful Load.
CardPluginRefusal Resolve(const std::string& path, std::string& resolved, std::string& reason)
{
    const std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
    if (!real) {
        reason = std::string("cannot find the file: ") + std::strerror(errno);
        return CardPluginRefusal::NoSuchFile;
    }
    resolved = real.get();
    struct stat info {};
    if (stat(resolved.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        reason = "not a regular file: " + resolved;
        return CardPluginRefusal::NotRegularFile;
    }
    return CardPluginRefusal::None;
}

// Each operation the table must fill, with its name for the refusal.
struct Operation {
    const char* name;
    bool (*present)(const vantor_card_plugin_table&);
};

// VANTOR_OPERATION(open) becomes {"open", a test of t.open}, so the name reported and the field
// checked cannot drift apart. The lambda captures nothing, which lets it convert to the plain
// function pointer in Operation.
#define VANTOR_OPERATION(field) {#field, [](const vantor_card_plugin_table& t) { return t.field != nullptr; }}
constexpr Operation kOperations[] = {
    VANTOR_OPERATION(open),          VANTOR_OPERATION(close),           VANTOR_OPERATION(init),
    VANTOR_OPERATION(set_outmode),   VANTOR_OPERATION(set_axis_mode),   VANTOR_OPERATION(set_output),
    VANTOR_OPERATION(get_input),     VANTOR_OPERATION(get_axis_status), VANTOR_OPERATION(get_pos),
    VANTOR_OPERATION(get_hpos),      VANTOR_OPERATION(set_pos),         VANTOR_OPERATION(t_move),
    VANTOR_OPERATION(v_move),        VANTOR_OPERATION(h_move),          VANTOR_OPERATION(line_move),
    VANTOR_OPERATION(change_speed),  VANTOR_OPERATION(decel_stop),      VANTOR_OPERATION(sudden_stop),
};
#undef VANTOR_OPERATION

} // namespace

CardPluginLibrary::~CardPluginLibrary() { Unload(); }

// table_ came from the plugin's own code, so it is dropped together with the handle. Nulling
// handle_ makes a second call do nothing, as when the destructor follows a refused Load.
void CardPluginLibrary::Unload()
{
    table_ = nullptr;
    if (handle_ != nullptr)
        dlclose(handle_);
    handle_ = nullptr;
}

CardPluginRefusal CardPluginLibrary::Load(const std::string& path, std::string& reason)
{
    Unload();
    if (const CardPluginRefusal refusal = Resolve(path, resolved_, reason); refusal != CardPluginRefusal::None)
        return refusal;
    // Every symbol now: a plugin missing one of its own dependencies fails here, not mid-run.
    handle_ = dlopen(resolved_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* why = dlerror();
        reason = std::string("cannot load: ") + (why != nullptr ? why : "unknown reason");
        return CardPluginRefusal::CannotLoad;
    }
    void* entry = dlsym(handle_, VANTOR_CARD_PLUGIN_ENTRY);
    if (entry == nullptr) {
        reason = "no entry symbol " VANTOR_CARD_PLUGIN_ENTRY;
        Unload();
        return CardPluginRefusal::NoEntry;
    }
    // POSIX guarantees that a function's address survives the trip through void*.
    table_ = reinterpret_cast<vantor_card_plugin_entry_fn>(entry)();
    const CardPluginRefusal refusal = CheckTable(reason);
    // The reason already holds its own copy of the table's numbers, so unloading here leaves the
    // text intact.
    if (refusal != CardPluginRefusal::None)
        Unload();
    return refusal;
}

// The order matters: the version comes first, then the size, and the operation pointers are read
// only once the size shows that the table covers them. A larger size passes, and the extra bytes
// are not looked at.
CardPluginRefusal CardPluginLibrary::CheckTable(std::string& reason) const
{
    if (table_ == nullptr) {
        reason = "the entry returned no table";
        return CardPluginRefusal::NoTable;
    }
    if (table_->abi_version != VANTOR_CARD_ABI_VERSION) {
        reason = "built for card interface version " + std::to_string(table_->abi_version) + ", this program has " +
                 std::to_string(VANTOR_CARD_ABI_VERSION);
        return CardPluginRefusal::WrongVersion;
    }
    if (table_->size < kCardPluginTableMinimumSize) {
        reason = "its table has " + std::to_string(table_->size) + " bytes, at least " +
                 std::to_string(kCardPluginTableMinimumSize) + " are needed";
        return CardPluginRefusal::TableTooSmall;
    }
    for (const Operation& operation : kOperations)
        if (!operation.present(*table_)) {
            reason = std::string("its table has no ") + operation.name;
            return CardPluginRefusal::MissingOperation;
        }
    return CardPluginRefusal::None;
}

} // namespace vantor
