/*
 * Drives SettingChanges through scripted runs in which this run and another instance take turns
 * changing one simulated settings file. A World holds the file's values, a stamp that every store
 * renews, whether writes succeed, and this run's SettingChanges. Each Action changes that World,
 * and a case runs its actions in order. The test then checks both what the file holds and what
 * Seen reports as this run's view. The two differ where another instance's value stays on disk
 * while this run keeps its own. The second test checks that the keys of one Save reach the writer
 * in a single call.
 */
#include "common/SettingChanges.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Values = SettingChanges::Values;
using Change = SettingChanges::Change;

// One run's changes beside a settings file that another instance rewrites too.
struct World {
    // The values as stored: Store replaces them wholesale, and other() rewrites a copy of them key
    // by key and stores that.
    Values disk;
    // Every save puts a new file in the old one's place: a new stamp.
    TextFiles::Stamp stamp{.inode = 1};
    // Toggled by writable(). While false, the writer passed to Save stores nothing and returns
    // false.
    bool writable = true;
    SettingChanges changes;

    // Raising the inode on each store gives every write, by this run or another, a new stamp, so a
    // File taken before a store never carries the stamp of one taken after.
    void Store(const Values& settings) {
        disk = settings;
        ++stamp.inode;
    }
    // A snapshot of the file as it is at this moment: its values and its current stamp.
    SettingChanges::File File() const { return {disk, stamp}; }
};

using Action = std::function<void(World&)>;

// This run saves the changes of one setting, starting from the file as it is now, as the stores do.
Action saveTogether(const SettingChanges::Changes& changes, bool choice = true) {
    // Captures the changes and the choice by value, so the action can run long after the caller's
    // map is gone.
    return [changes, choice](World& world) {
        // A label for failure messages: the first key, plus a note when the setting has more keys.
        // The changes must hold at least one entry, since begin() is dereferenced.
        const std::string keys = changes.begin()->first + (changes.size() > 1 ? " and the others" : "");
        // Taken when the action runs rather than when it is built, so Save always starts from
        // whatever other() last left on disk.
        SettingChanges::File file = world.File();
        // The writer stands in for a real save: it stores only while writable and returns whether
        // it did, and Save's result must match that.
        const bool saved = world.changes.Save(file, changes, choice, [&world](const Values& settings) {
            if (world.writable) world.Store(settings);
            return world.writable;
        });
        EXPECT_EQ(saved, world.writable) << keys;
        // After a write the File passed in must hold what was written. After a failed write it
        // must still match the unchanged disk.
        EXPECT_EQ(file.values, world.disk) << keys << ": the file as this run knows it after the save";
    };
}

// A setting of one key. A choice of true stands for a value picked by the user, as opposed to
// byDefault.
Action save(const char* key, Change change, bool choice = true) { return saveTogether({{key, change}}, choice); }

Action byDefault(const char* key, Change change) { return save(key, change, false); }

// Another instance stores (or removes) a key in the file.
Action other(const char* key, Change change) {
    // Works on the disk directly, past this run's SettingChanges, and renews the stamp like any
    // store.
    return [key, change](World& world) {
        Values settings = world.disk;
        if (change) settings[key] = *change;
        else settings.erase(key);
        world.Store(settings);
    };
}

Action writable(bool can) {
    return [can](World& world) { world.writable = can; };
}

}  // namespace

TEST(SettingChanges, ASaveWritesOnlyItsKeyAndTheFailedOnesOverTheFileAsItIsNow) {
    struct Case {
        const char* kind;
        Values before;
        std::vector<Action> actions;
        Values disk, seen;
    };
    // A trace of the first case: the first save writes units=metric, and other() puts units=us
    // back under a new stamp. The clock save then writes only clock over that file, so the disk is
    // clock=12 and units=us, while Seen still gives units=metric as this run's choice.
    const Case cases[] = {
        {"another instance's value of a key this run chose stays in the file",
         {{"units", "us"}},
         {save("units", "metric"), other("units", "us"), save("clock", "12")},
         {{"clock", "12"}, {"units", "us"}},
         {{"clock", "12"}, {"units", "metric"}}},
        {"another instance's value of a key this run removed stays in the file",
         {{"home", "KABC"}},
         {save("home", std::nullopt), other("home", "KTRI"), save("clock", "12")},
         {{"clock", "12"}, {"home", "KTRI"}},
         {{"clock", "12"}}},
        {"another instance's value wins over a default in the file and in memory",
         {},
         {byDefault("units", "us"), other("units", "metric"), save("clock", "12")},
         {{"clock", "12"}, {"units", "metric"}},
         {{"clock", "12"}, {"units", "metric"}}},
        {"another instance's value wins over a reset of a key this run chose",
         {},
         {save("home", "KABC"), byDefault("home", std::nullopt), other("home", "KTRI"), save("clock", "12")},
         {{"clock", "12"}, {"home", "KTRI"}},
         {{"clock", "12"}, {"home", "KTRI"}}},
        {"the key being saved replaces another instance's value of it",
         {{"units", "metric"}},
         {other("units", "us"), save("units", "metric")},
         {{"units", "metric"}},
         {{"units", "metric"}}},
        {"a failed save goes into the file with the next change",
         {{"units", "us"}},
         {writable(false), save("units", "metric"), writable(true), save("clock", "12")},
         {{"clock", "12"}, {"units", "metric"}},
         {{"clock", "12"}, {"units", "metric"}}},
        {"failed saves wait until one can be written",
         {},
         {writable(false), byDefault("units", "us"), save("clock", "12"), save("home", "KTRI"),
          save("home", std::nullopt), writable(true), save("color", "off")},
         {{"clock", "12"}, {"color", "off"}, {"units", "us"}},
         {{"clock", "12"}, {"color", "off"}, {"units", "us"}}},
        {"a failed choice gives way in the file to another instance's later value",
         {{"home", "KABC"}},
         {writable(false), save("home", "KXYZ"), writable(true), other("home", "KTRI"), other("time", "zulu"),
          save("clock", "12")},
         {{"clock", "12"}, {"home", "KTRI"}, {"time", "zulu"}},
         {{"clock", "12"}, {"home", "KXYZ"}, {"time", "zulu"}}},
        {"a failed choice gives way to another instance's later removal",
         {{"clock", "24"}},
         {writable(false), save("clock", "12"), writable(true), other("clock", std::nullopt), save("color", "off")},
         {{"color", "off"}},
         {{"clock", "12"}, {"color", "off"}}},
        {"a failed default gives way to another instance's later value everywhere",
         {},
         {writable(false), byDefault("units", "us"), writable(true), other("units", "metric"), save("clock", "12")},
         {{"clock", "12"}, {"units", "metric"}},
         {{"clock", "12"}, {"units", "metric"}}},
        {"a failed choice gives way in the file to another instance's later save of the value it held",
         {{"units", "metric"}},
         {writable(false), save("units", "us"), writable(true), other("units", "metric"), save("color", "off")},
         {{"color", "off"}, {"units", "metric"}},
         {{"color", "off"}, {"units", "us"}}},
        {"a failed default gives way everywhere to another instance's later save of the value it held",
         {{"units", "metric"}},
         {writable(false), byDefault("units", std::nullopt), writable(true), other("units", "metric"),
          save("color", "off")},
         {{"color", "off"}, {"units", "metric"}},
         {{"color", "off"}, {"units", "metric"}}},
        {"a failed default holds in memory while the file has nothing else for it",
         {{"clock", "12"}},
         {writable(false), byDefault("units", "us")},
         {{"clock", "12"}},
         {{"clock", "12"}, {"units", "us"}}},
        {"the keys of one setting replace and remove together",
         {{"units", "us"}, {"units.source", "detected"}, {"home", "KTRI"}},
         {saveTogether({{"units", "metric"}, {"units.source", "chosen"}, {"home", std::nullopt}})},
         {{"units", "metric"}, {"units.source", "chosen"}},
         {{"units", "metric"}, {"units.source", "chosen"}}},
        {"the keys of one setting whose save failed go into the file together with the next change",
         {{"units", "us"}, {"units.source", "detected"}},
         {writable(false), saveTogether({{"units", "metric"}, {"units.source", "chosen"}}), writable(true),
          save("clock", "12")},
         {{"clock", "12"}, {"units", "metric"}, {"units.source", "chosen"}},
         {{"clock", "12"}, {"units", "metric"}, {"units.source", "chosen"}}},
    };
    for (const Case& c : cases) {
        // A fresh World per case, so stamps, writability and failed saves never carry from one
        // case into the next.
        World world;
        world.disk = c.before;
        for (const Action& action : c.actions) action(world);
        EXPECT_EQ(world.disk, c.disk) << c.kind;
        // Seen lays this run's changes over the file as it is at the end. That is why the expected
        // seen values can differ from the disk.
        EXPECT_EQ(world.changes.Seen(world.File()), c.seen) << c.kind;
    }
}

TEST(SettingChanges, TheKeysOfOneSettingAreOneWrite) {
    World world;
    world.disk = {{"units", "us"}, {"units.source", "detected"}};
    // The writer here only records the writes. world.disk is never updated, and only the list of
    // writes is checked.
    std::vector<Values> writes;
    SettingChanges::File file = world.File();
    // Three keys in one Save: the writer must run once, with region added and both units keys
    // replaced over the disk, not once per key.
    world.changes.Save(file, {{"units", "metric"}, {"units.source", "chosen"}, {"region", "DE"}}, true,
                       [&writes](const Values& settings) {
                           writes.push_back(settings);
                           return true;
                       });
    const std::vector<Values> expected{{{"region", "DE"}, {"units", "metric"}, {"units.source", "chosen"}}};
    EXPECT_EQ(writes, expected);
}
