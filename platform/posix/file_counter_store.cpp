// The per-user counter file: two checksummed blocks, saved in place, flushed by the store's thread.
#include "platform/posix/file_counter_store.h"

#include "platform/posix/counter_record.h"
#include "platform/posix/file_io.h"
#include "platform/posix/qsettings_ini.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantor {

namespace {

// Keeps the counters in memory and in a file of two blocks that take turns. A key gathers its
// writes and hands them to Save when it is destroyed; Save writes the merged state into the block
// not known to be on disk and wakes the flusher thread. FlushLoop syncs the file and then makes
// that block the fallback, which sends the next save to the other one. The mutex guards this
// shared state, and the methods ending in Locked expect it to be held already.
constexpr const char* kOrganisation = "数控钻孔软件";

off_t BlockOffset(int slot)
{
    return static_cast<off_t>(slot) * static_cast<off_t>(kCounterRecordSize);
}

// pwrite may take only part of the data, so the loop goes on from where it stopped. A result of
// zero counts as failure, since retrying it could loop forever.
bool WriteAllAt(int fd, std::string_view data, off_t offset)
{
    while (!data.empty()) {
        const ssize_t written = ::pwrite(fd, data.data(), data.size(), offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data.remove_prefix(static_cast<std::size_t>(written));
        offset += written;
    }
    return true;
}

std::string ReadBlock(int fd, int slot)
{
    std::string block(kCounterRecordSize, '\0');
    std::size_t got = 0;
    while (got < block.size()) {
        const ssize_t n = ::pread(fd, block.data() + got, block.size() - got, BlockOffset(slot) + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    // Cut to the bytes really read, so the decoder checks the payload length against them and not
    // against filler zeros.
    block.resize(got);
    return block;
}

// "/a/b" gives "/a", "/a" gives "/", and a bare "a" gives ".", the two ends at which MakeFolders
// stops its recursion.
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string(slash == 0 ? "/" : ".") : path.substr(0, slash);
}

bool MakeFolders(const std::string& folder)
{
    if (folder.empty() || folder == "/" || folder == ".")
        return true;
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    if (!MakeFolders(FolderOf(folder)))
        return false;
    // EEXIST is accepted because another process may create the folder between the stat and this
    // call.
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

bool Exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::string ConfigHome()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as it would make the store's place depend on the
    // working directory.
    if (xdg != nullptr && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0')
        return std::string(home) + "/.config";
    const passwd* user = ::getpwuid(::getuid());
    return std::string(user != nullptr ? user->pw_dir : "") + "/.config";
}

} // namespace

CounterStorePaths DefaultCounterStorePaths()
{
    const std::string folder = ConfigHome() + "/" + kOrganisation;
    return {folder + "/Vantor.counters", folder + "/Vantor.conf"};
}

// Writes go to the store when the key closes, all together, as one new state.
class FileCounterKey : public CounterKey {
public:
    explicit FileCounterKey(FileCounterStore& store) : store_(store) {}
    ~FileCounterKey() override
    {
        // A key that was only read from saves nothing and uses up no sequence number.
        if (!changes_.empty())
            store_.Save(changes_);
    }
    FileCounterKey(const FileCounterKey&) = delete;
    FileCounterKey& operator=(const FileCounterKey&) = delete;

    // The key's own unsaved writes come first; other names show the store's current state,
    // including what other keys have saved since this one was opened.
    std::optional<std::uint32_t> Read(const std::string& name) override
    {
        const auto changed = changes_.find(name);
        if (changed != changes_.end())
            return changed->second;
        return store_.Value(name);
    }

    void Write(const std::string& name, std::uint32_t value) override { changes_[name] = value; }

private:
    // The destructor may still save through this reference, so the store must outlive its keys.
    FileCounterStore& store_;
    std::map<std::string, std::uint32_t> changes_;
};

FileCounterStore::FileCounterStore(CounterStorePaths paths) : paths_(std::move(paths)) {}

FileCounterStore::~FileCounterStore()
{
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so the flusher cannot miss it between testing its condition and
        // going to sleep.
        closing_ = true;
    }
    wake_.notify_one();
    // The join comes before the close because the flusher may still be syncing this descriptor.
    if (flusher_.joinable())
        flusher_.join();
    if (fd_ >= 0)
        ::close(fd_);
}

std::unique_ptr<CounterKey> FileCounterStore::OpenExisting()
{
    std::lock_guard lock(mutex_);
    if (!OpenLocked(false))
        return nullptr;
    return std::make_unique<FileCounterKey>(*this);
}

void FileCounterStore::CreateKey()
{
    std::lock_guard lock(mutex_);
    OpenLocked(true);
}

void FileCounterStore::WaitUntilFlushed()
{
    std::unique_lock lock(mutex_);
    // The sequence is read afresh at each wake-up, so saves made during the wait are waited for
    // too. A store that was never opened returns at once.
    flushed_.wait(lock, [&] { return fd_ < 0 || flushedSequence_ >= sequence_; });
}

bool FileCounterStore::OpenLocked(bool create)
{
    // Later calls end here, so the file is loaded once and only one flusher is started.
    if (fd_ >= 0)
        return true;
    RemoveStaleTemporaries(paths_.Store);
    if (!Exists(paths_.Store)) {
        const std::optional<std::string> legacy =
            paths_.Legacy.empty() ? std::nullopt : ReadWholeFile(paths_.Legacy);
        // An old settings file is enough to create the store even when the caller only asked for
        // an existing key.
        if (!legacy && !create)
            return false;
        if (!CreateFileLocked(legacy ? ReadQSettingsIntegers(*legacy) : std::map<std::string, std::uint32_t>{}))
            return false;
    }
    fd_ = ::open(paths_.Store.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0)
        return false;
    // A killed predecessor's last save may still be only in memory; it goes to disk before the
    // store counts on it as the state to fall back on.
    ::fdatasync(fd_);
    LoadLocked();
    flusher_ = std::thread([this] { FlushLoop(); });
    return true;
}

bool FileCounterStore::CreateFileLocked(const std::map<std::string, std::uint32_t>& values)
{
    const std::optional<std::string> first = EncodeCounterRecord({1, values});
    if (!first || !MakeFolders(FolderOf(paths_.Store)))
        return false;
    // State 1 goes into block 0; the zeros of block 1 lack the magic and decode as nothing. The
    // first save therefore writes state 2 into block 1.
    return WriteFileAtomically(paths_.Store, *first + std::string(kCounterRecordSize, '\0'));
}

void FileCounterStore::LoadLocked()
{
    std::optional<CounterRecord> newest;
    for (int slot = 0; slot < 2; ++slot) {
        const std::optional<CounterRecord> record = DecodeCounterRecord(ReadBlock(fd_, slot));
        slotSequence_[static_cast<std::size_t>(slot)] = record ? record->Sequence : 0;
        if (record && (!newest || record->Sequence > newest->Sequence)) {
            newest = record;
            flushedSlot_ = slot;
        }
    }
    if (!newest) {
        flushedSlot_ = 1;  // nothing valid: the first save goes to block 0
        return;
    }
    values_ = std::move(newest->Values);
    sequence_ = newest->Sequence;
    // The loaded state counts as flushed because OpenLocked synced the file before loading it.
    flushedSequence_ = sequence_;
}

std::optional<std::uint32_t> FileCounterStore::Value(const std::string& name)
{
    std::lock_guard lock(mutex_);
    const auto found = values_.find(name);
    if (found == values_.end())
        return std::nullopt;
    return found->second;
}

// Errors are not reported, as the registry's were not; the state in memory stays as it was on
// disk, so the next save writes everything again.
void FileCounterStore::Save(const std::map<std::string, std::uint32_t>& changes)
{
    std::lock_guard lock(mutex_);
    if (fd_ < 0)
        return;
    // Changes are merged into a copy, so a failed encode or write leaves the state in memory
    // untouched.
    std::map<std::string, std::uint32_t> values = values_;
    for (const auto& [name, value] : changes)
        values[name] = value;
    // With block 0 flushed as state 7, this save writes state 8 into block 1. Another save before
    // the flush ends writes state 9 into block 1 again, and block 0 stays whole.
    const int slot = 1 - flushedSlot_;
    const std::optional<std::string> block = EncodeCounterRecord({sequence_ + 1, values});
    if (!block || !WriteAllAt(fd_, *block, BlockOffset(slot)))
        return;
    values_ = std::move(values);
    slotSequence_[static_cast<std::size_t>(slot)] = ++sequence_;
    dirty_ = true;
    wake_.notify_one();
}

// A save that arrives during a flush goes into the same block again and may not be on disk yet,
// so the other block stays the one to fall back on until a flush finds its block unchanged.
void FileCounterStore::FlushLoop()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return dirty_ || closing_; });
        // Closing ends the loop only when nothing is dirty, so a last save is still flushed before
        // the thread stops.
        if (!dirty_)
            return;
        dirty_ = false;
        const std::uint64_t written = sequence_;
        const int slot = 1 - flushedSlot_;
        // The mutex is released during the sync, so saves and reads do not wait for the disk.
        lock.unlock();
        ::fdatasync(fd_);
        lock.lock();
        // If state 9 replaced state 8 during the sync, the numbers differ and the fallback stays
        // where it was. That save set dirty_ again, so the next round flushes it.
        if (slotSequence_[static_cast<std::size_t>(slot)] == written) {
            flushedSlot_ = slot;
            flushedSequence_ = written;
        }
        flushed_.notify_all();
    }
}

} // namespace vantor
