/*
 * Builds a campaign data file as text in memory: a settings record followed by one record per map,
 * each an ordered list of key and value pairs. The constructor fills every key of a valid
 * campaign, and Map builds each map record with its connection keys. Set and Remove change a
 * record in place. Text writes the records out, and Line_Of finds the line a key lands on. Text
 * and Line_Of must walk the records in the same order and count the same header and blank lines.
 * Call Line_Of after every change, since adding or removing a key moves each later line.
 */
#pragma once
// A small campaign data file built in memory for the campaign tests: three races (the Concord and
// the Wardens allied, the Veyr alone) and three maps in a ring, every key present. Tests change
// or remove a key and look for the error line at the line the key was written on.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

struct TCampaign_File_Fixture {
    using Record = std::vector<std::pair<std::string, std::string>>;

    // Written first; Set, Remove and Line_Of call it record 0.
    Record settings;
    // Map m lives at index m - 1, and the maps are written in this order after the settings.
    std::vector<Record> maps;

    TCampaign_File_Fixture() {
        settings = {
            {"Name", "Test Reach"},
            {"Description", "A campaign for tests"},
            {"Intro Text Name", "Intro"},
            {"Conclusion Text Name", "Outro"},
            {"Character Data Set Identifier", "Default"},
            {"AI Script", "AIScript.txt"},
            {"Character Stats Filename", "Characters.txt"},
            {"Components Filename", "ComponentClasses.txt"},
            {"Display Text Filename", "Texts.txt"},
            {"Missions Filename", "Missions.txt"},
            {"Communications Filename", "Speech.txt"},
            {"Events Filename", "Events.txt"},
            {"Sites Filename", "Sites.txt"},
            {"Stores Filename", "Stores.txt"},
            {"Jobs Filename", "Jobs.txt"},
            {"Sound Effects Filename", "Sounds.txt"},
            {"Quadrant Map Filename", "Quadrant.txt"},
            {"Starting Player Ships Filename", "StartingPlayerShips.txt"},
            {"Purchase Ships Player Filename", "PlayerShips.txt"},
            {"Purchase Ships Enemy Filename", "EnemyShips.txt"},
            {"Component Configuration Slots Player Filename", "ComponentLayouts.txt"},
            {"Component Configuration Slots Enemy Filename", "EnemyLayouts.txt"},
            {"Master Space Objects XFile Filename", "ModelClasses.txt"},
            {"Preset XFiles Filename", "Presets.txt"},
            {"Stellar Object Type Asteroids Low Detail Filename", "AsteroidsLow.txt"},
            {"Stellar Object Type Asteroids High Detail Filename", "AsteroidsHigh.txt"},
            {"Stellar Object Type Nebulae Low Detail Filename", "NebulaeLow.txt"},
            {"Stellar Object Type Nebulae High Detail Filename", "NebulaeHigh.txt"},
            {"Bitmap Effects Filename", "BitmapEffects.txt"},
            {"Master Enemies Filename", "Enemies.txt"},
            {"Master Enemy Groups Filename", "EnemyGroups.txt"},
            {"Master Enemy Appearance Filename", "Appearances.txt"},
            {"Master Enemy Random Comps Carried Filename", "Carried.txt"},
            {"Map Size Width", "2000"},
            {"Map Size Height", "1500"},
            {"Map Square Size", "20"},
            {"Map Scaling Factor", "1.5"},
            {"Weapon Scaling Factor", "2"},
            {"Job Time Scaling Factor", "0.5"},
            {"Starting Player Race", "Concord"},
            {"Number Of Races", "3"},
            {"Race 1 Name", "Concord"},
            {"Race 1 Ship Names Filename", "ConcordNames.txt"},
            {"Race 1 Allies List", "Wardens"},
            {"Race 1 Random Speech Filename", "ConcordSpeech.txt"},
            {"Race 1 Random Speech Color", "10,20,30"},
            {"Race 2 Name", "Wardens"},
            {"Race 2 Ship Names Filename", "WardenNames.txt"},
            {"Race 2 Allies List", "Concord, Wardens"},
            {"Race 2 Random Speech Filename", "WardenSpeech.txt"},
            {"Race 2 Random Speech Color", "40,50,60"},
            {"Race 3 Name", "Veyr"},
            {"Race 3 Ship Names Filename", "VeyrNames.txt"},
            {"Race 3 Allies List", ""},
            {"Race 3 Random Speech Filename", "VeyrSpeech.txt"},
            {"Race 3 Random Speech Color", "70,80,90"},
            {"Random Speech Check Time Interval (ms)", "15000"},
            {"Number Of Specific Speech Files", "1"},
            {"Specific Speech 1 Identifier", "Pirates"},
            {"Specific Speech 1 Filename", "PirateSpeech.txt"},
            {"Number Of Restricted Sites", "1"},
            {"Restricted Site 1 Site Center ID", "Naval Yard"},
            {"Restricted Site 1 Restriction", "Rank"},
            {"Restricted Site 1 Amount", "3"},
            {"Target Type Ship Defense Offset", "1"},
            {"Target Type Base Defense Offset", "2"},
            {"Target Type Fighter Defense Offset", "3"},
            {"Target Type Satellite Defense Offset", "4"},
            {"Target Type Torpedo Defense Offset", "5"},
            {"Target Type Ship Attack Offset", "-1"},
            {"Target Type Base Attack Offset", "-2"},
            {"Target Type Fighter Attack Offset", "-3"},
            {"Target Type Satellite Attack Offset", "-4"},
            {"Title Music Filename", "Title.ogg"},
            {"Death Music Filename", "Death.ogg"},
            {"Base Ambient Lighting Percent For All Space Objects", "7"},
            {"Ambient Lighting Percent Increase For All Ships", "30"},
            {"Starting Map Number", "1"},
            {"Starting Map Entrance ID", "1"},
        };
        // Lantern gets two connections: entrance 1 leads to map 2 entrance 1, and entrance 2 leads
        // to map 3 entrance 2. Hush and Ember each lead back to Lantern through the entrance that
        // Lantern uses for them.
        maps.push_back(Map(1, "Lantern", {{1, 2, 1, "Two Way - Always"}, {2, 3, 2, "One Way Only"}}));
        maps.push_back(Map(2, "Hush", {{1, 1, 1, "Two Way - Always"}}));
        maps.push_back(Map(3, "Ember", {{2, 1, 2, "Two Way - Source Initiated"}}));
    }

    // The fields follow the order in which Map writes the four keys of a connection.
    struct Conn {
        int entrance, destination, destination_entrance;
        std::string type;
    };

    // The connection count key comes from connections.size(), so it always matches the blocks
    // written after it. Connections are numbered from 1, so the second connection writes "Map Conn
    // 2 Entrance ID", then its destination map, destination entrance and type keys.
    static Record Map(int id, const std::string& name, const std::vector<Conn>& connections) {
        Record r = {
            {"Map ID", std::to_string(id)},
            {"Map Name", name},
            {"Map Display Name", name + " System"},
            {"Map Map Filename", name + ".txt"},
            {"Map System Type", "core"},
            {"Map Enemy Appearance Group", name + " Patrols"},
            {"Map Music Filename", name + ".ogg"},
            {"Map Number of Connections", std::to_string(connections.size())},
        };
        for (size_t i = 0; i < connections.size(); ++i) {
            const std::string key = "Map Conn " + std::to_string(i + 1);
            r.push_back({key + " Entrance ID", std::to_string(connections[i].entrance)});
            r.push_back({key + " Destination Map Number", std::to_string(connections[i].destination)});
            r.push_back({key + " Dest Entrance ID", std::to_string(connections[i].destination_entrance)});
            r.push_back({key + " Connection Type", connections[i].type});
        }
        return r;
    }

    // Sets a key of record 1 (0) or of map m (1 ...), adding it when missing.
    void Set(size_t record, const std::string& key, const std::string& value) {
        // Record 0 selects the settings and record m selects maps[m - 1], so record must be at
        // most maps.size().
        Record& r = record == 0 ? settings : maps[record - 1];
        // Replacing a value keeps the key's line. A new key is appended after every existing key
        // of its record, which pushes each later record down one line.
        for (auto& entry : r) {
            if (entry.first == key) {
                entry.second = value;
                return;
            }
        }
        r.push_back({key, value});
    }
    void Remove(size_t record, const std::string& key) {
        Record& r = record == 0 ? settings : maps[record - 1];
        // Removes every entry with this key. Each later line moves up one per entry removed.
        std::erase_if(r, [&](const auto& entry) { return entry.first == key; });
    }

    std::string Text() const {
        std::string text = "Test campaign\n*BEGIN*\nskipped\nskipped\n";
        auto add = [&](const Record& r) {
            for (const auto& [key, value] : r) {
                text += key + " := " + value + "\n";
            }
            // The blank line closes a record. Line_Of counts it as one line.
            text += "\n";
        };
        add(settings);
        for (const Record& m : maps) {
            add(m);
        }
        text += "*END*\n";
        return text;
    }

    // The 1-based line of the file where record (0 = settings) writes key.
    int Line_Of(size_t record, const std::string& key) const {
        // Starts at 5 to match the four header lines that Text writes.
        int line = 5;
        for (size_t r = 0; r <= maps.size(); ++r) {
            const Record& entries = r == 0 ? settings : maps[r - 1];
            for (const auto& entry : entries) {
                if (r == record && entry.first == key) {
                    return line;
                }
                ++line;
            }
            ++line;  // the empty line after the record
        }
        // Returns 0 when the record does not hold the key. Real lines start at 1, so 0 never
        // matches an error line.
        return 0;
    }
};
