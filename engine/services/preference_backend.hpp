// preference_backend.hpp: where the preference map is kept (a file, the browser's storage, a
// test's memory), and what a backend can tell the player about it.
#pragma once

#include <functional>
#include <vector>

#include "engine/services/preference_text.hpp"

namespace engine {

// What the player should hear about the store, each at most once per run.
enum class PreferenceNotice {
    Repaired,          // the store was damaged; every entry came back (the damage kept aside)
    EntriesLost,       // the store was damaged and some entries could not be recovered
    Unreadable,        // the store is not a file that can be read; it is kept, not saved over
    FromNewerVersion,  // a newer game wrote the store; it is read but not saved over
    SaveFailed,        // progress could not be saved; the next save tries again
    SavedAgain,        // a save worked again after a failed one
};

enum class SaveOutcome {
    Saved,
    Failed,   // tried and could not write (full disk, read-only folder): try again later
    Refused,  // will not write over what is stored (unreadable, from a newer game)
};

using PreferenceChange = std::function<void(PreferenceMap& stored)>;

class PreferenceBackend {
  public:
    virtual ~PreferenceBackend() = default;
    // The stored map; an empty one when nothing was stored or what was stored is unusable.
    virtual PreferenceMap Load() = 0;
    // Writes the whole map durably; false (and a log line) when it could not.
    virtual bool Save(const PreferenceMap& values) = 0;
    // Reads what is stored now, applies `change` to it and writes the result, keeping other
    // copies of the game out in between where the backend can. By default: Load, change, Save.
    virtual SaveOutcome Update(const PreferenceChange& change) {
        PreferenceMap stored = Load();
        change(stored);
        return Save(stored) ? SaveOutcome::Saved : SaveOutcome::Failed;
    }
    // What the backend found since the last call that the player should be told.
    virtual std::vector<PreferenceNotice> TakeNotices() { return {}; }
};

}  // namespace engine
