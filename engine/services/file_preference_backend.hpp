// file_preference_backend.hpp: the preference map in a file of the data folder, with a spare
// copy beside it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/preference_backend.hpp"

namespace engine {

// Keeps the map in "<file>" and the same content in "<file>.bak", written just before the file
// is replaced; each is replaced atomically. Every save takes the folder's lock, reads the file
// again and applies only this copy's changes to what it finds, so two copies of the game on one
// folder never undo each other.
//
// Reading keeps every entry that passes its own check and takes the rest from the spare copy.
// A file that lost anything is copied aside to "<file>.<n>.corrupt" before it is replaced.
// A file that cannot be read at all (no permission, a folder, a FIFO or device, larger than any
// store) and a file from a newer game are never written over while they stay so.
class FilePreferenceBackend : public PreferenceBackend {
  public:
    explicit FilePreferenceBackend(std::string path) : path_(std::move(path)) {}
    PreferenceMap Load() override;
    bool Save(const PreferenceMap& values) override;
    SaveOutcome Update(const PreferenceChange& change) override;
    std::vector<PreferenceNotice> TakeNotices() override;
    const std::string& FilePath() const { return path_; }
    std::string SparePath() const { return path_ + ".bak"; }

    // The file's text for a map.
    static std::string Format(const PreferenceMap& values);
    // The map of a text that is whole and undamaged, as this game writes it; false (and why)
    // for anything else. Reading a store is more forgiving: see PreferenceText::Decode.
    static bool Parse(const std::string& text, PreferenceMap& out, std::string& why);
    // "<base>.<n>.corrupt" with the first n from 1 that `taken` says is free; empty when
    // none of the first 9999 is.
    static std::string AsideName(const std::string& base,
                                 const std::function<bool(const std::string&)>& taken);

  private:
    enum class State { Fine, Unreadable, Newer };
    struct Read {
        PreferenceMap values;
        State state = State::Fine;
    };
    Read ReadStore();
    void KeepAside(const std::string& bytes);
    void RemoveStaleTemporaries(const std::string& folder);
    void Tell(PreferenceNotice notice);
    // Logs and tells once while the same complaint stands.
    void Complain(const std::string& complaint, PreferenceNotice notice, bool error);

    std::string path_;
    std::vector<PreferenceNotice> notices_;
    std::string lastComplaint_;  // an unreadable or newer store is logged once, not every save
};

}  // namespace engine
