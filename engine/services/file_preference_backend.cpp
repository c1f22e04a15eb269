// file_preference_backend.cpp: reading the store entry by entry with its spare copy behind it,
// and the locked read-change-write of every save.
#include "engine/services/file_preference_backend.hpp"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/services/file_io.hpp"
#include "engine/services/folder_lock.hpp"

namespace engine {

std::string FilePreferenceBackend::Format(const PreferenceMap& values) {
    return PreferenceText::Format(values);
}

bool FilePreferenceBackend::Parse(const std::string& text, PreferenceMap& out, std::string& why) {
    out.clear();
    DecodedPreferences d = PreferenceText::Decode(text);
    if (d.version != 1) {
        why = "written by a newer version (" + std::to_string(d.version) + ")";
        return false;
    }
    if (d.damaged) {
        why = d.why;
        return false;
    }
    out = std::move(d.values);
    return true;
}

std::string FilePreferenceBackend::AsideName(const std::string& base,
                                             const std::function<bool(const std::string&)>& taken) {
    for (int n = 1; n < 10000; ++n) {
        std::string candidate = base + "." + std::to_string(n) + ".corrupt";
        if (!taken(candidate)) return candidate;
    }
    return {};
}

void FilePreferenceBackend::Tell(PreferenceNotice notice) {
    notices_.push_back(notice);
}

std::vector<PreferenceNotice> FilePreferenceBackend::TakeNotices() {
    return std::exchange(notices_, {});
}

// A copy, not a rename: the file stays the store until a save replaces it, so a store that
// cannot be saved (a read-only folder) still opens with what it held. The same damage seen
// again is not copied twice.
void FilePreferenceBackend::KeepAside(const std::string& bytes) {
    for (int n = 1; n < 10000; ++n) {
        const std::string name = path_ + "." + std::to_string(n) + ".corrupt";
        struct stat st {};
        if (::lstat(name.c_str(), &st) == 0) {
            if (ReadWholeFile(name) == bytes) return;
            continue;
        }
        if (WriteNewFile(name, bytes))
            Log::Error("Preference store " + path_ + ": the damaged file is kept as " + name);
        else
            Log::Error("Preference store " + path_ + ": the damaged file could not be kept as " +
                       name + " (" + std::strerror(errno) + ")");
        return;
    }
}

FilePreferenceBackend::Read FilePreferenceBackend::ReadStore() {
    Read read;
    int error = 0;
    const auto text = ReadWholeFile(path_, &error);
    auto spare = [this]() -> std::optional<DecodedPreferences> {
        auto bytes = ReadWholeFile(SparePath());
        if (!bytes) return std::nullopt;
        return PreferenceText::Decode(*bytes);
    };

    if (!text && error != ENOENT) {
        read.state = State::Unreadable;
        if (auto s = spare(); s && s->version == 1) read.values = std::move(s->values);
        Complain("Preference store " + path_ + " cannot be read (" + ReadErrorText(error) +
                     "); playing with what its spare copy holds, and the file is left as it "
                     "is, never saved over",
                 PreferenceNotice::Unreadable, true);
        return read;
    }
    if (!text) {
        // No store: a new player, unless its spare copy survived it.
        if (auto s = spare(); s && !s->values.empty()) {
            read.values = std::move(s->values);
            Log::Warning("Preference store " + path_ + " is missing; " +
                         std::to_string(read.values.size()) + " entries taken from its spare copy");
            Tell(PreferenceNotice::Repaired);
        }
        return read;
    }

    DecodedPreferences d = PreferenceText::Decode(*text);
    if (d.version > 1) {
        read.state = State::Newer;
        read.values = std::move(d.values);
        Complain("Preference store " + path_ + " was written by a newer version of the game " +
                     "(format " + std::to_string(d.version) +
                     "); read where it can be, and never saved over",
                 PreferenceNotice::FromNewerVersion, false);
        return read;
    }
    lastComplaint_.clear();
    if (!d.damaged) {
        read.values = std::move(d.values);
        return read;
    }
    const std::string why = d.why;
    const std::size_t readable = d.values.size();
    const auto s = spare();
    RecoveredPreferences r = PreferenceText::Recover(std::move(d), s ? &*s : nullptr);
    read.values = std::move(r.values);
    Log::Error("Preference store " + path_ + " is damaged (" + why +
               "): " + std::to_string(readable) + " entries read, " + std::to_string(r.fromSpare) +
               " taken from its spare copy, " + std::to_string(r.lost) + " lost" +
               (r.lostUnknown ? ", and unreadable lines" : ""));
    // Damage that costs no line (a missing last line end) is mended by the next save alone.
    if (!r.dropsLines) return read;
    KeepAside(*text);
    Tell(r.LostAnything() ? PreferenceNotice::EntriesLost : PreferenceNotice::Repaired);
    return read;
}

void FilePreferenceBackend::Complain(const std::string& complaint, PreferenceNotice notice,
                                     bool error) {
    if (complaint != lastComplaint_) {
        error ? Log::Error(complaint) : Log::Warning(complaint);
        Tell(notice);
    }
    lastComplaint_ = complaint;
}

PreferenceMap FilePreferenceBackend::Load() {
    lastComplaint_.clear();  // a load is a fresh look, as a new process takes
    return ReadStore().values;
}

// Temporaries a killed save left behind. Only a holder of the folder's lock writes one, so
// under the lock every temporary of ours is stale.
void FilePreferenceBackend::RemoveStaleTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const std::string base = path_.substr(path_.find_last_of('/') + 1);
    const std::string prefixes[] = {base + ".tmp-", base + ".bak.tmp-"};
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        for (const auto& prefix : prefixes)
            if (name.size() == prefix.size() + 6 && name.rfind(prefix, 0) == 0)
                ::unlink((folder + "/" + name).c_str());
    }
    ::closedir(dir);
}

SaveOutcome FilePreferenceBackend::Update(const PreferenceChange& change) {
    const std::string folder = ParentOf(path_);
    if (!MakeFolders(folder)) {
        Log::Error("Preference store not saved: cannot create folder " + folder + ": " +
                   std::strerror(errno));
        return SaveOutcome::Failed;
    }
    FolderLock lock(folder);
    if (!lock.Held()) {
        Log::Error("Preference store not saved: " + lock.Why());
        return SaveOutcome::Failed;
    }
    RemoveStaleTemporaries(folder);
    Read read = ReadStore();
    if (read.state != State::Fine) return SaveOutcome::Refused;  // said when it was read
    change(read.values);
    const std::string text = Format(read.values);
    std::string error;
    // The spare first, so while the store is replaced one of the two is whole and new. It is
    // not flushed to disk: the store is, and a spare that a crash leaves empty or old only
    // stands behind it (half the cost of a save after every move).
    if (!WriteFileAtomically(SparePath(), text, &error, false) ||
        !WriteFileAtomically(path_, text, &error)) {
        Log::Error("Preference store not saved: " + error);
        return SaveOutcome::Failed;
    }
    return SaveOutcome::Saved;
}

bool FilePreferenceBackend::Save(const PreferenceMap& values) {
    return Update([&values](PreferenceMap& stored) { stored = values; }) == SaveOutcome::Saved;
}

}  // namespace engine
