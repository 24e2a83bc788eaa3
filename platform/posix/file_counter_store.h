// The counter store of the operator program: one small file per user that a kill or a power cut
// cannot corrupt, and whose saves never wait for the disk.
#pragma once

#include "platform/counter_store.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace vantor {

// Where a user's counters live: $XDG_CONFIG_HOME (else ~/.config) + "/数控钻孔软件/Vantor.counters",
// and beside it "Vantor.conf", the file in which QSettings kept them before.
struct CounterStorePaths {
    std::string Store;
    std::string Legacy;  // "" for none
};
CounterStorePaths DefaultCounterStorePaths();

// The file holds two blocks of kCounterRecordSize bytes, each a whole state of every value with a
// sequence number and a checksum (counter_record.h); the valid block with the higher number is
// the store's state. The values written through one key are saved together when the key is
// closed (destroyed): the whole new state goes, in one write, into the block that does not hold
// the newest state known to be on disk, so that block is never at risk. A thread of the store
// then flushes the file to disk, so the caller never waits for it (a save costs microseconds).
//
// A kill at any moment leaves the last state whose save returned (or one being saved); a power
// cut leaves at least the last state that was flushed, which is the last saved one or the one
// before it as long as saves come further apart than one flush (a few milliseconds; per-hole
// saves do). There is no lock file: nothing is left behind that could make the next start wait.
// Two store objects must not use the same file at the same time (one operator program runs).
//
// The key exists once the file does. When it does not, but QSettings' file from an earlier
// version does, its values are carried over into a new store file the first time the key is
// opened; QSettings' file itself is left as it was and never read again.
class FileCounterStore : public CounterStore {
public:
    explicit FileCounterStore(CounterStorePaths paths);
    // Flushes what is not yet on disk and stops the store's thread.
    ~FileCounterStore() override;
    FileCounterStore(const FileCounterStore&) = delete;
    FileCounterStore& operator=(const FileCounterStore&) = delete;

    std::unique_ptr<CounterKey> OpenExisting() override;
    // Creates the folder (mode 0700) and an empty store; written atomically, flushed.
    void CreateKey() override;

    // Waits until every save that has returned is on disk.
    void WaitUntilFlushed();

private:
    friend class FileCounterKey;

    bool OpenLocked(bool create);
    bool CreateFileLocked(const std::map<std::string, std::uint32_t>& values);
    void LoadLocked();
    std::optional<std::uint32_t> Value(const std::string& name);
    void Save(const std::map<std::string, std::uint32_t>& changes);
    void FlushLoop();

    const CounterStorePaths paths_;
    std::mutex mutex_;
    std::condition_variable wake_;     // a save is waiting to be flushed, or the store closes
    std::condition_variable flushed_;  // a flush finished
    int fd_ = -1;
    std::map<std::string, std::uint32_t> values_;
    std::uint64_t sequence_ = 0;                  // of the newest state written
    std::array<std::uint64_t, 2> slotSequence_{};  // of the state each block was last given
    int flushedSlot_ = 0;                         // the block holding the newest state on disk
    std::uint64_t flushedSequence_ = 0;
    bool dirty_ = false;
    bool closing_ = false;
    std::thread flusher_;
};

} // namespace vantor
