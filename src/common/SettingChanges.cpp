/*
 * Puts this run's setting changes over the file as last read: Save writes the file's values with
 * still-waiting failed changes and then the new ones on top, and Seen lays the waiting changes and
 * then the held choices over the file. A failed change is dropped once the file's stamp, or that
 * key's value, differs from when it failed.
 */
#include "common/SettingChanges.h"

namespace {

SettingChanges::Change valueIn(const SettingChanges::Values& values, const std::string& key) {
    auto found = values.find(key);
    if (found == values.end()) return std::nullopt;
    return found->second;
}

void apply(SettingChanges::Values& values, const std::string& key, const SettingChanges::Change& change) {
    if (change) values[key] = *change;
    else values.erase(key);
}

}  // namespace

bool SettingChanges::Unsaved::StillWaits(const File& now, const std::string& key) const {
    // Both must hold: another instance's save moves the stamp even when it left this key alone.
    return now.stamp == stamp && valueIn(now.values, key) == found;
}

bool SettingChanges::Save(File& file, const Changes& changes, bool choice, const Writer& write) {
    // A failed change gives way once another instance saved the file since.
    std::erase_if(unsaved, [&file](const auto& entry) { return !entry.second.StillWaits(file, entry.first); });
    Values written = file.values;
    for (const auto& [name, waiting] : unsaved) apply(written, name, waiting.change);
    for (const auto& [key, change] : changes) apply(written, key, change);
    const bool saved = write(written);
    if (saved) {
        unsaved.clear();
        file.values = written;
    } else {
        for (const auto& [key, change] : changes) unsaved[key] = Unsaved{change, valueIn(file.values, key), file.stamp};
    }
    // Held whether or not the write succeeded, so the run sees its own choice either way.
    for (const auto& [key, change] : changes) Hold(key, change, choice);
    return saved;
}

void SettingChanges::Hold(const std::string& key, const Change& change, bool choice) {
    if (choice) choices[key] = change;
    else choices.erase(key);
}

SettingChanges::Values SettingChanges::Seen(const File& file) const {
    Values seen = file.values;
    for (const auto& [key, waiting] : unsaved)
        if (waiting.StillWaits(file, key)) apply(seen, key, waiting.change);
    for (const auto& [key, change] : choices) apply(seen, key, change);
    return seen;
}
