// data_folder.hpp: the persistent data folder (saves, downloaded configuration) and reading
// files in it. $INKWORM_DATA_DIR, else $XDG_DATA_HOME/inkworm, else ~/.local/share/inkworm,
// unless the app set one with SetDataFolder (its --data-dir option).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DataFolder {
  public:
    // The folder's path, without a trailing "/".
    static std::string Path();
    // Overrides the folder for the rest of the process; an empty text returns to the default.
    // Call it before the first preference access: the store opens its file on first use.
    static void Set(std::string folder);
    // Why `folder`, given on a command line, cannot be the data folder (empty, not a folder,
    // cannot be created, not writable); the empty text when it can. A missing folder is
    // created, as the first save would.
    static std::string Unusable(const std::string& folder);
    // Why INKWORM_DATA_DIR, when it is set, cannot be the data folder (set but empty, or
    // Unusable); the empty text when it is not set or can be.
    static std::string EnvironmentUnusable();
    // A file in the folder named like "/balance.json". Names that climb out of the folder
    // ("..") are refused, so no outside text can reach other files.
    static std::optional<std::string> ReadFile(std::string_view name);
    static bool Exists(std::string_view name);
    // The full path of a file in the folder; empty when the name is refused.
    static std::string PathOf(std::string_view name);
};

inline void SetDataFolder(std::string folder) {
    DataFolder::Set(std::move(folder));
}

}  // namespace engine
