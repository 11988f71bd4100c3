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

bool SettingChanges::Save(Values& file, const std::string& key, const Change& change, bool choice,
                          const Writer& write) {
    // A failed change whose key another instance stored since gives way to it.
    std::erase_if(unsaved, [&file](const auto& entry) { return valueIn(file, entry.first) != entry.second.found; });
    Values written = file;
    for (const auto& [name, waiting] : unsaved) apply(written, name, waiting.change);
    apply(written, key, change);
    const bool saved = write(written);
    if (saved) {
        unsaved.clear();
        file = written;
    } else {
        unsaved[key] = Unsaved{change, valueIn(file, key)};
    }
    Hold(key, change, choice);
    return saved;
}

void SettingChanges::Hold(const std::string& key, const Change& change, bool choice) {
    if (choice) choices[key] = change;
    else choices.erase(key);
}

SettingChanges::Values SettingChanges::Seen(const Values& file) const {
    Values seen = file;
    for (const auto& [key, waiting] : unsaved)
        if (valueIn(file, key) == waiting.found) apply(seen, key, waiting.change);
    for (const auto& [key, change] : choices) apply(seen, key, change);
    return seen;
}
