#pragma once
// SettingChanges: what one run changed in a settings file that other running
// instances of the program rewrite too. A save puts over the file as it is
// now only the key being saved and the changes whose own save failed, so no
// instance writes back a key that another changed since; what the user chose
// in this run holds in its memory until quit all the same.

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "common/TextFiles.h"

class SettingChanges {
public:
    // Settings by key.
    using Values = std::map<std::string, std::string>;
    // A key's new value, or none when the key is removed.
    using Change = std::optional<std::string>;
    // The keys of one setting and their changes, saved together.
    using Changes = std::map<std::string, Change>;
    // Writes the settings whole; false when they could not be written.
    using Writer = std::function<bool(const Values&)>;
    // The file as last read: its settings and which save of it that was.
    struct File {
        Values values;
        TextFiles::Stamp stamp;
    };

    // Saves the changes over the file as it is now, in one write (with the
    // earlier changes whose save failed, while no other instance saved the
    // file since), and holds them; the file's settings become what was
    // written. False when the writer failed.
    bool Save(File& file, const Changes& changes, bool choice, const Writer& write);
    // Holds the change in this run's memory: a choice of the user until quit,
    // anything else (a default) only until another instance stores the key.
    void Hold(const std::string& key, const Change& change, bool choice);
    // What this run sees: the file with the unsaved changes and the choices over it.
    Values Seen(const File& file) const;

private:
    // A change whose save failed, and the file as it was when it was made:
    // another instance's save since, even of the value the key had, wins over it.
    struct Unsaved {
        Change change;
        Change found;
        TextFiles::Stamp stamp;
        bool StillWaits(const File& now, const std::string& key) const;
    };
    std::map<std::string, Change> choices;
    std::map<std::string, Unsaved> unsaved;
};
