// preferences.hpp: the process-wide preference store, a durable map of text keys to text
// values. Where it lives is a backend: a file in the data folder here, browser storage on
// the web. Changes stay in memory until Save().
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

using PreferenceMap = std::map<std::string, std::string>;

class PreferenceBackend {
  public:
    virtual ~PreferenceBackend() = default;
    // The stored map; an empty one when nothing was stored or what was stored is unusable.
    virtual PreferenceMap Load() = 0;
    // Writes the whole map durably; false (and a log line) when it could not.
    virtual bool Save(const PreferenceMap& values) = 0;
};

// Keeps the map in one file. Each save replaces the file atomically. A file that was read and
// fails its check is damaged: it is renamed aside to "<file>.<n>.corrupt", logged, and the
// store starts empty. A file that cannot be read at all (no permission, an I/O error, a
// folder in its place) is not damaged: it stays where it is, one line says so, the store
// starts empty in memory and no save goes over it while this backend lives.
class FilePreferenceBackend : public PreferenceBackend {
  public:
    explicit FilePreferenceBackend(std::string path) : path_(std::move(path)) {}
    PreferenceMap Load() override;
    bool Save(const PreferenceMap& values) override;
    const std::string& FilePath() const { return path_; }

    // The file's text for a map, and the map back from a text (nullopt-like false on damage).
    static std::string Format(const PreferenceMap& values);
    static bool Parse(const std::string& text, PreferenceMap& out, std::string& why);
    // "<base>.<n>.corrupt" with the first n from 1 that `taken` says is free; empty when
    // none of the first 9999 is.
    static std::string AsideName(const std::string& base,
                                 const std::function<bool(const std::string&)>& taken);

  private:
    std::string path_;
    bool leaveAlone_ = false;  // the file could not be read: never write over it
};

class Preferences {
  public:
    static bool Has(const std::string& key);
    // The stored value, or the empty text when the key is missing.
    static std::string Get(const std::string& key);
    static void Set(const std::string& key, std::string value);
    static void Delete(const std::string& key);
    static void DeleteAll();
    static bool Save();

    // Replaces the backend and loads from it. Without a call, the first use takes a file
    // backend on "<data folder>/preferences.txt".
    static void SetBackend(std::unique_ptr<PreferenceBackend> backend);
    // Drops unsaved changes and reads the backend again, as a new process would.
    static void Reload();
    static PreferenceBackend& Backend();
    static std::string DefaultFilePath();
};

}  // namespace engine
