// The simulated device: a folder whose registry.db holds the registry, the
// device state, the journal, the message-box answers and the programs
// started on it, and whose fs/ folder is the device's file system.
//
// Every process of the product that runs on a device opens its own
// connection; SQLite's locking keeps the processes apart.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "device/core/store_read_cache.h"

struct NewDeviceOptions;

// Fields of one journal entry, in order; values are JSON already.
using JournalFields = std::vector<std::pair<std::string, std::string>>;

class Device {
public:
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // Opens the device in `folder`. With `createWith`, a missing device is
    // made and set up with those options. Returns null and an error message
    // when the folder cannot be used.
    static std::unique_ptr<Device> Open(const std::string& folder, const NewDeviceOptions* createWith,
                                        std::string* error);
    // TRILUNE_DEVICE, or $XDG_DATA_HOME/trilune/device.
    static std::string DefaultFolder();
    static bool Exists(const std::string& folder);

    const std::string& Folder() const { return folder_; }
    std::string FsRoot() const { return folder_ + "/fs"; }
    sqlite3* Db() const { return db_; }
    // Opened for reading only, as the folder or its database cannot be written.
    bool ReadOnly() const { return readOnly_; }
    // The last failure of the device database, as one line naming the file.
    std::string DbFailure() const;
    // Write transactions this process committed to the database so far, each
    // change made outside a group counted as one: what the work of a message
    // cost the store in locks and log pages.
    std::uint64_t WriteTransactions() const { return writeTransactions_; }
    // How often this process added or removed registry keys, committed or not.
    std::uint64_t KeyChanges() const { return keyChanges_; }
    void NoteKeyChange() { ++keyChanges_; }

    // Device state, as names and texts ("clock", "language", ...).
    std::string State(const std::string& name, const std::string& fallback = "") const;
    bool SetState(const std::string& name, const std::string& value);
    std::vector<std::pair<std::string, std::string>> AllState() const;

    // The program this process stands for, as the journal names it.
    void SetProgram(std::string program) { program_ = std::move(program); }
    const std::string& Program() const { return program_; }
    void Journal(const std::string& kind, const JournalFields& fields);

    // A group of calls that change nothing in the store by themselves (a
    // radio session, from its opening call to its closing one). Rows
    // journaled in a group are held, each with the time of its call, and
    // written in one transaction when the last group closes, with the next
    // change of state or row journaled outside a group, or when the process
    // lets the device go: a session costs one commit, not one per call, and
    // a change that is committed always has the rows of the calls before it.
    void OpenJournalGroup() { ++journalGroups_; }
    void CloseJournalGroup();
    // Journal, held while a group is open.
    void JournalInGroup(const std::string& kind, const JournalFields& fields);

private:
    Device(std::string folder, sqlite3* db) : folder_(std::move(folder)), db_(db), stateReads_(*this) {}
    bool SetUpSchema(bool isNew, std::string* error);
    struct JournalRow {
        std::string time, kind, fields;
    };
    JournalRow Row(const std::string& kind, const JournalFields& fields) const;
    // Writes the held rows inside the caller's transaction and forgets them.
    bool WriteHeldRows();
    void CommitHeldRows();

    std::string folder_;
    sqlite3* db_;
    bool readOnly_ = false;
    std::uint64_t writeTransactions_ = 0;
    std::uint64_t keyChanges_ = 0;
    std::string program_ = "trilune-device";
    int journalGroups_ = 0;
    std::vector<JournalRow> held_;
    // Device state read while nothing was committed since (the screen's
    // dpi and the language, asked at every paint); none for a name not set.
    mutable StoreReadCache<std::optional<std::string>> stateReads_;
};

// JSON text of a string, quoted and escaped.
std::string JsonString(const std::string& text);
