// preferences.cpp: the preference store: the map in memory, this copy's changes waiting for
// the next save, and what the player is to be told about saving.
#include "engine/services/preferences.hpp"

#include <map>
#include <optional>
#include <set>
#include <utility>

#include "engine/services/data_folder.hpp"

namespace engine {
namespace {

// Keeps the preferences in one process-wide store, made on first use: reads are answered from a
// map in memory, while writes go to that map and to a set of pending changes. Save has the backend
// replay those changes over what is stored at that moment, so entries this copy did not touch
// survive unless DeleteAll came first. A good save clears the pending changes; a failed or refused
// one keeps them for the next try. Findings of the backend and results of saving queue up until
// TakeNotices hands them over.
struct Change {
    std::optional<std::string> value;  // none: deleted
    PreferenceMerge merge = nullptr;
};

struct Store {
    std::unique_ptr<PreferenceBackend> backend;
    PreferenceMap values;
    std::map<std::string, Change> changes;
    bool wipe = false;  // DeleteAll since the last good save
    bool failing = false;
    std::set<PreferenceNotice> told;  // each finding about the store is told once
    std::vector<PreferenceNotice> notices;
};

Store& RawStore() {
    static Store store;
    return store;
}

// The two save notices may repeat, so they skip the `told` set; Save limits them through `failing`
// instead.
void Tell(Store& store, PreferenceNotice notice) {
    if (notice != PreferenceNotice::SaveFailed && notice != PreferenceNotice::SavedAgain &&
        !store.told.insert(notice).second)
        return;
    store.notices.push_back(notice);
}

void CollectNotices(Store& store) {
    for (PreferenceNotice n : store.backend->TakeNotices()) Tell(store, n);
}

void Load(Store& store) {
    store.changes.clear();
    store.wipe = false;
    store.failing = false;
    store.told.clear();
    store.notices.clear();
    store.values = store.backend->Load();
    CollectNotices(store);
}

Store& TheStore() {
    Store& store = RawStore();
    if (!store.backend) {
        store.backend = std::make_unique<FilePreferenceBackend>(Preferences::DefaultFilePath());
        Load(store);
    }
    return store;
}

}  // namespace

bool Preferences::Has(const std::string& key) {
    return TheStore().values.count(key) != 0;
}

std::string Preferences::Get(const std::string& key) {
    auto& values = TheStore().values;
    auto it = values.find(key);
    return it == values.end() ? std::string() : it->second;
}

void Preferences::Set(const std::string& key, std::string value, PreferenceMerge merge) {
    auto& store = TheStore();
    store.values[key] = value;
    // A later Set of the same key replaces the pending change, merge function included, so only
    // the last value meets the stored one.
    store.changes[key] = Change{std::move(value), merge};
}

void Preferences::Delete(const std::string& key) {
    auto& store = TheStore();
    store.values.erase(key);
    // The empty Change marks a deletion; with no entry here, Save would leave the stored value in
    // place.
    store.changes[key] = Change{};
}

void Preferences::DeleteAll() {
    auto& store = TheStore();
    store.values.clear();
    store.changes.clear();
    // Changes made after this are replayed on the emptied map: DeleteAll, then Set("a", "1") saves
    // just that entry.
    store.wipe = true;
}

bool Preferences::Save() {
    auto& store = TheStore();
    const SaveOutcome outcome = store.backend->Update([&store](PreferenceMap& stored) {
        if (store.wipe) stored.clear();
        for (const auto& [key, change] : store.changes) {
            if (!change.value) {
                stored.erase(key);
                continue;
            }
            auto it = stored.find(key);
            // With a merge that keeps the larger number, stored "7" and mine "5" write "7";
            // `values` still holds "5" until the next Load.
            if (it != stored.end() && change.merge)
                it->second = change.merge(it->second, *change.value);
            else
                stored[key] = *change.value;
        }
    });
    CollectNotices(store);
    switch (outcome) {
        case SaveOutcome::Saved:
            store.changes.clear();
            store.wipe = false;
            // Two failures and then a success queue one SaveFailed and one SavedAgain.
            if (store.failing) Tell(store, PreferenceNotice::SavedAgain);
            store.failing = false;
            return true;
        case SaveOutcome::Failed:
            if (!store.failing) Tell(store, PreferenceNotice::SaveFailed);
            store.failing = true;
            return false;
        case SaveOutcome::Refused:
            store.failing = true;  // the player heard why when the store was read
            return false;
    }
    return false;
}

bool Preferences::LastSaveFailed() {
    return TheStore().failing;
}

std::vector<PreferenceNotice> Preferences::TakeNotices() {
    return std::exchange(TheStore().notices, {});
}

void Preferences::SetBackend(std::unique_ptr<PreferenceBackend> backend) {
    // RawStore, since TheStore would first create and read the default file; `backend` must not be
    // null, as Load calls it at once.
    auto& store = RawStore();
    store.backend = std::move(backend);
    Load(store);
}

void Preferences::Reload() {
    Load(TheStore());
}

PreferenceBackend& Preferences::Backend() {
    return *TheStore().backend;
}

std::string Preferences::DefaultFilePath() {
    return DataFolder::PathOf("/preferences.txt");
}

}  // namespace engine
