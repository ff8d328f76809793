#pragma once
#include "space/CollisionGrid.h"
#include "space/PathFind.h"
#include "space/SpaceObject.h"
#include "foundation/TimeRate.h"

#include <bitset>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TSpace_Object_Factory;
class ViewTest;
class LightSink;
struct DebugSwitches;

// A set of object types 1 ... 19 (bit n for type n).
using TObject_Type_Set = std::bitset<20>;

// Whether objects of this kind are recorded in the collision grid, so moving ships collide with
// them: planets, asteroids, ships, stars and mines.
bool Is_Collision_Kind(uint8_t kind);

// Every object of the current star system, held in slots sorted by 16-bit id. Hands out the ids,
// steps every object once per update, frees killed objects at the purge (never while the update runs),
// keeps the collision grid that weapons, the AI and the path search query, and saves and loads the
// objects by kind through a factory. Owns its objects; the camera, the scene light, the debug switches,
// the factory and the device are lent to it.
class TSpace_Object_List {
public:
    TSpace_Object_List();
    ~TSpace_Object_List();
    TSpace_Object_List(const TSpace_Object_List&) = delete;
    TSpace_Object_List& operator=(const TSpace_Object_List&) = delete;

    // --- What the list is lent (each stays owned by the caller and must outlive the list's use) ---

    // The factory that loading uses; without one every kind is unknown and loading a map with
    // objects fails.
    void Set_Factory(const TSpace_Object_Factory* factory) { factory_ = factory; }
    // The camera the objects ask for their view tests and eye distance; nullptr for none.
    void Set_View_Test(const ViewTest* view);
    const ViewTest& View() const { return *view_; }
    // Where Setup_Map puts the scene light; nullptr for none.
    void Set_Light_Sink(LightSink* light);
    // The console's debug switches; nullptr for all off.
    void Set_Debug_Switches(const DebugSwitches* switches);
    const DebugSwitches& Debug() const { return *switches_; }
    // The device given to loaded objects.
    void Set_Device(TWDirectX* device) { device_ = device; }
    // The game's time rate, by which objects scale their per-step amounts (the frame loop keeps it
    // equal to the game options' rate).
    void Set_Time_Rate(uint8_t rate) { time_rate_.Set_Rate(rate); }
    const TimeRate& Time_Rate() const { return time_rate_; }

    // --- The map ---

    // Sets the map's extent, allocates an empty collision grid for it and moves the scene light over
    // the map's centre. False, changing nothing, unless 0 < width, height and the grid stays within
    // its cell limit.
    bool Setup_Map(int32_t map_width, int32_t map_height);
    const std::string& Map_Name() const { return map_name_; }
    void Set_Map_Name(const std::string& name) { map_name_ = name; }
    int32_t Map_Width() const { return map_width_; }
    int32_t Map_Height() const { return map_height_; }

    // --- Objects ---

    // Frees every object and empties the kill list. Asked for during Update_All, it happens when the
    // update pass ends, and no further object is updated in that pass.
    void Clear();
    // Hands out ids from 1 again, so a newly built system numbers its objects the same way every
    // time. Only for an empty list: false, changing nothing, while it holds objects or updates.
    bool Restart_Ids();
    // Writes the list record: count, last id, map extent, kill list, then kind and record of each
    // object. False when no map is set up, an object fails to write or the writer fails.
    bool Write(TSave_Writer& writer) const;
    // Replaces the contents with the record in the stream; loaded objects get the list's device and
    // load their visuals. Fails, leaving an empty list without a map and the reason in the reader's
    // error, on a stream error, a bad map extent or last id, an unknown kind, an object that fails to
    // read, or ids that are not 1 ... 49999 in strictly ascending order. Refused (the list unchanged,
    // the reader failed) during Update_All.
    bool Read(TSave_Reader& reader, const std::string& map_name);

    // The number of objects.
    int32_t Count() const { return static_cast<int32_t>(slots_.size()); }
    // The object in slot 1 ... count, or nullptr outside that range.
    TSpace_Object* Get_By_Slot(int32_t slot) const;
    // Takes the object and gives it the next free id, which it returns. 0 when every id 1 ... 49999 is
    // taken: the object is then freed, and the caller should report the failure.
    uint16_t Add(std::unique_ptr<TSpace_Object> object);
    // The object with this id, or nullptr.
    TSpace_Object* Find(uint16_t id) const { return id < by_id_.size() ? by_id_[id] : nullptr; }
    // The object with this id if it is a ship, or nullptr (a stale id may now name another kind).
    TSpace_Object* Find_Ship(uint16_t id) const {
        TSpace_Object* object = Find(id);
        return object != nullptr && object->Get_Kind() == kKind_Ship ? object : nullptr;
    }
    // The first object, in id order, whose name equals this one ignoring ASCII letter case.
    TSpace_Object* Find_By_Name(std::string_view name) const;
    // The first ship with this ship number, or nullptr.
    TSpace_Object* Find_Ship_By_Number(int32_t ship_number) const;
    // A uniformly chosen warp point or planet, or nullptr when there is none.
    TSpace_Object* Random_Warp_Point() const;
    TSpace_Object* Random_Planet() const;
    // Takes the object out of the list without freeing it and hands it to the caller (nullptr when
    // the id is not there).
    std::unique_ptr<TSpace_Object> Detach(uint16_t id);
    // Marks the object for freeing at the next purge; it stays in place, and can be found, until then.
    void Kill(uint16_t id);
    // True when the id is in the kill list.
    bool Is_Killed(uint16_t id) const;
    const std::vector<uint16_t>& Kill_List() const { return kill_list_; }
    // Frees every killed object, and then every object killed by those objects' destructors, until
    // the kill list is empty. Ids listed twice or no longer present free nothing. Does nothing while
    // Update_All runs or when called again from a destructor.
    void Purge();
    // Kills every generated object, then purges.
    void Kill_Generated();
    // Kills each cargo pod with a chance of 80 in 100, then purges.
    void Thin_Cargo();

    // --- Update and drawing ---

    // Gives every object its Update with the raw elapsed milliseconds, each exactly once, including
    // objects added during the pass.
    void Update_All(int32_t elapsed_ms);
    // True while Update_All runs.
    bool Is_Updating() const { return updating_; }
    // Calls every object's Prepare_Frame in id order.
    void Prepare_All();
    // The count plus every object's part count: the size of the frame's depth-sort buffers.
    int32_t Draw_Entry_Count() const;

    // --- Collision grid and queries ---

    // Records every planet, asteroid, ship, star and mine in the grid at its current position.
    void Rebuild_Grid();
    const TCollision_Grid& Grid() const { return grid_; }
    // The grid itself, for the path search's marks.
    TCollision_Grid& Grid() { return grid_; }
    // Clamps a column to 0 ... columns and a row to 0 ... rows.
    void Clamp_Cell(int32_t& column, int32_t& row) const { grid_.Clamp_Cell(column, row); }
    // True when the cell holds an id other than the two ignored ones.
    bool Cell_Blocked(int32_t column, int32_t row, uint16_t ignored_a, uint16_t ignored_b) const {
        return grid_.Cell_Blocked(column, row, ignored_a, ignored_b);
    }
    // The point a ship at position should fly to next on its way to destination, around the objects
    // in the grid: the destination when the straight way there is free, else a cell two or more cells
    // along a short grid search, at the ship's offset within its own cell. ignored_id (0 for none) is
    // an object the ship may pass through (the carrier a returning fighter lands on). A ship without a
    // waypoint yet passes its destination as current_waypoint; it is returned when the path found keeps
    // next to the ship, and the position when no path leads away. Marks the cells searched for the grid
    // display.
    TMap_Point Next_Waypoint(uint16_t ship_id, uint16_t ignored_id, TMap_Point current_waypoint,
                             TMap_Point destination, TMap_Point position) {
        if (!path_timing_) {
            return path_finder_.Next_Waypoint(grid_, ship_id, ignored_id, current_waypoint, destination,
                                              position);
        }
        const auto start = std::chrono::steady_clock::now();
        const TMap_Point waypoint =
            path_finder_.Next_Waypoint(grid_, ship_id, ignored_id, current_waypoint, destination, position);
        path_time_ += std::chrono::steady_clock::now() - start;
        return waypoint;
    }
    // Measuring: with timing on, the time spent in Next_Waypoint is added up (for benchmarks).
    void Set_Path_Timing(bool on) { path_timing_ = on; }
    std::chrono::nanoseconds Path_Time() const { return path_time_; }
    void Reset_Path_Time() { path_time_ = {}; }
    // Up to 100 ships, other than this one, recorded in the cells of the square of half side range
    // around it.
    TNear_Ids Ships_Near(const TSpace_Object& ship, double range) const;
    // The same for every object recorded in the grid (ships, planets, asteroids, stars and mines)
    // other than the object itself: what it could collide with.
    TNear_Ids Collision_Objects_Near(const TSpace_Object& object, double range) const;
    // Up to 100 objects, in id order, whose type is in the set and whose distance from the object is
    // at most range (the object itself included when its type is in the set).
    TNear_Ids Objects_Of_Types_Near(const TSpace_Object& object, const TObject_Type_Set& types,
                                    double range) const;
    // Up to 10 ids recorded in the cells within reach a + b of the point.
    THit_Candidates Hit_Candidates_At(const TVector& point, double reach_a, double reach_b) const;
    // The hit candidates of a moving object: within its reach per step plus its radius; the object
    // itself may be among them.
    THit_Candidates Hit_Candidates(const TSpace_Object& object) const;
    // Appends to ids every id recorded in the cells of the square of half side range around the
    // object that is not already there.
    void Ids_In_Cells_Near(const TSpace_Object& object, double range, std::vector<uint16_t>& ids) const;

    // True when some object's surface is within clearance of the point.
    bool Is_Point_Crowded(double clearance, double x, double y, double z) const;
    // A free point on widening square rings around an object, sized by its Get_Size; false when none
    // was found (spot then holds the last point tried).
    bool Find_Free_Spot_Near_Object(const TSpace_Object& object, double clearance, TVector& spot) const;
    // A free point on square rings of half side clearance + size, widening by 10 up to 100 more, 21
    // random tries per ring, kept 1 % inside the map border.
    bool Find_Free_Spot_Near(const TVector& centre, double clearance, double size, TVector& spot) const;
    // A free point drawn uniformly inside the map (1 % from its border), at most 1001 draws.
    bool Find_Random_Free_Spot(double clearance, TVector& spot) const;

    // --- Ships ---

    // Replaces ids with the ids of every ship that is not generated.
    void Ship_Ids(std::vector<uint16_t>& ids) const;
    // True when a ship with exactly this event name exists and is not killed.
    bool Ship_With_Event_Name_Exists(std::string_view event_name) const;

    // The last id handed out.
    uint16_t Last_Id() const { return last_id_; }

private:
    // The first slot whose id is not below this one (the slot count when there is none).
    size_t Lower_Slot(uint16_t id) const;
    // The slot index of the id, or the slot count when it is not there.
    size_t Slot_Of(uint16_t id) const;
    void Note_Change_At(size_t slot);
    // Enters an object that has just taken its place in the slots into the look-up by id.
    void Index_Object(TSpace_Object* object);
    bool Fail_Read(TSave_Reader& reader, const std::string& problem);
    TSpace_Object* Random_Of_Kind(uint8_t kind) const;

    std::vector<std::unique_ptr<TSpace_Object>> slots_;  // ascending id order, never empty slots
    // Every object in the slots by its id (nullptr for a free id), so Find, which every object calls
    // many times a step, is one look-up. Sized for every id at the first object; empty before.
    std::vector<TSpace_Object*> by_id_;
    std::vector<uint16_t> kill_list_;
    bool purging_ = false;
    uint16_t last_id_ = 0;
    std::string map_name_;
    int32_t map_width_ = 0;
    int32_t map_height_ = 0;
    TCollision_Grid grid_;
    TPath_Finder path_finder_;  // its buffers are reused by every Next_Waypoint
    bool path_timing_ = false;
    std::chrono::nanoseconds path_time_{};

    bool updating_ = false;
    bool clear_requested_ = false;
    size_t lowest_changed_slot_ = 0;  // the lowest slot that an Add or Detach moved during an Update

    // Reused by Purge so a purge allocates nothing once warmed up.
    std::vector<uint16_t> purge_batch_;
    std::vector<TSpace_Object*> purge_doomed_;  // unlinked, freed right after

    TimeRate time_rate_;
    const TSpace_Object_Factory* factory_ = nullptr;
    const ViewTest* view_;
    LightSink* light_;
    const DebugSwitches* switches_;
    TWDirectX* device_ = nullptr;
};
