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

class SettingChanges {
public:
    // Settings by key.
    using Values = std::map<std::string, std::string>;
    // A key's new value, or none when the key is removed.
    using Change = std::optional<std::string>;
    // Writes the settings whole; false when they could not be written.
    using Writer = std::function<bool(const Values&)>;

    // Saves the change over the file as it is now (with the earlier changes
    // whose save failed, on keys no other instance changed since) and holds
    // it; the file becomes what was written. False when the writer failed.
    bool Save(Values& file, const std::string& key, const Change& change, bool choice, const Writer& write);
    // Holds the change in this run's memory: a choice of the user until quit,
    // anything else (a default) only until another instance stores the key.
    void Hold(const std::string& key, const Change& change, bool choice);
    // What this run sees: the file with the unsaved changes and the choices over it.
    Values Seen(const Values& file) const;

private:
    // A change whose save failed, and the key's value in the file when it was made.
    struct Unsaved {
        Change change;
        Change found;
    };
    std::map<std::string, Change> choices;
    std::map<std::string, Unsaved> unsaved;
};
