// The preference store: the game's persistent key-value table of 32-bit
// integers, floats and strings. Each value keeps the type it was written
// with; reading a key as another type answers the default, as for a key that
// was never written. Keys are never deleted by the game.
//
// Writes are made durable at the end of the frame in which they were made
// (flush), all of a frame's writes in one transaction, so that a crash loses
// at most the frame in flight and never leaves a half-written value. A store
// whose storage refuses writes (a full disk, a read-only folder) keeps them in
// memory and tells why in status(), in words a player understands.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

enum class PrefType { Int, Float, String };
std::string_view prefTypeName(PrefType type);

using PrefValue = std::variant<std::int32_t, float, std::string>;
PrefType prefTypeOf(const PrefValue& value);

struct PrefEntry {
    std::string key;
    PrefValue value;
};

// Why writes cannot be made durable at present.
enum class SaveProblem {
    None,
    Busy,          // another program holds the file's lock (a database browser)
    DiskFull,      // no space left, or the disk quota used up
    ReadOnly,      // the disk or the folder is read-only
    NoPermission,  // the folder or the file may not be written by this user
    Removed,       // the file or its folder was moved or removed
    OtherCopy,     // another copy of the game holds the data folder
    DiskError,     // the disk reported an error reading or writing
    Other,         // anything else (the log line has SQLite's words)
};

struct StoreStatus {
    SaveProblem problem = SaveProblem::None;
    std::string reason;      // the problem in a player's words ("the disk is full"); empty when none
    std::string location;    // the file the store saves to
    std::string movedAside;  // where a damaged store was moved when it opened; empty when it was sound
};

class PrefsStore {
public:
    virtual ~PrefsStore() = default;

    virtual std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0) const = 0;
    virtual float getFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual std::string getString(std::string_view key, std::string_view defaultValue = {}) const = 0;
    virtual bool hasKey(std::string_view key) const = 0;

    virtual void setInt(std::string_view key, std::int32_t value) = 0;
    virtual void setFloat(std::string_view key, float value) = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;

    // Every entry, sorted by key.
    virtual std::vector<PrefEntry> entries() const = 0;
    // Makes the writes made since the last flush durable. False (with the
    // reason logged) when the storage refused them; they are kept and retried.
    virtual bool flush() = 0;
    // Writes not yet made durable.
    virtual size_t pendingWrites() const = 0;
    // Whether the last flush went through, and what happened when the store opened.
    virtual StoreStatus status() const { return {}; }
};

}  // namespace engine
