/*
 * Owns every space object of the loaded map in a vector kept sorted by ascending id, plus a by_id_
 * array indexed directly by id for constant-time lookup. Ids are handed out cyclically from
 * last_id_, skipping ids in use. Destruction is deferred: Kill queues ids and Purge unlinks and
 * frees them, never during an update pass, and Clear during an update only sets a flag that
 * Update_All acts on after the pass. Saving writes a header (count, last id, map extent, pending
 * kills) and then each object behind its kind, which Read uses to pick the factory creator. A
 * collision grid, rebuilt from the five collision kinds, answers the nearby-id queries, and the
 * free-spot searches test candidate points against every object.
 */
#include "space/SpaceObjectList.h"

#include "foundation/Io.h"
#include "foundation/Struct_Helpers.h"
#include "platform/ContentPath.h"
#include "space/DebugSwitches.h"
#include "space/LightSink.h"
#include "space/SpaceObjectFactory.h"
#include "space/ViewTest.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Stateless stand-ins used when nothing is lent.
const NullViewTest kNo_View;
// Not const because light_ is a non-const pointer and Setup_Map calls Move_Scene_Light through it.
NullLightSink no_light;
const DebugSwitches kNo_Switches;

// Clamps a coordinate to [low, high]; NaN gives low.
double Clamp_Coordinate(double value, double low, double high) {
    // std::clamp compares with < only, so a NaN would come back unchanged; the explicit test turns
    // it into low.
    if (std::isnan(value)) {
        return low;
    }
    return std::clamp(value, low, high);
}

}  // namespace

// Only these five kinds are put in the collision grid by Rebuild_Grid, so the grid queries never
// return other kinds.
bool Is_Collision_Kind(uint8_t kind) {
    return kind == kKind_Planet || kind == kKind_Asteroid || kind == kKind_Ship || kind == kKind_Star ||
           kind == kKind_Mine;
}

// The three borrowed pointers start at the fallback objects, and the setters restore them on
// nullptr, so they are never null.
TSpace_Object_List::TSpace_Object_List() : view_(&kNo_View), light_(&no_light), switches_(&kNo_Switches) {}

// Forces updating_ off so Clear frees the objects now instead of only setting clear_requested_.
TSpace_Object_List::~TSpace_Object_List() {
    updating_ = false;
    Clear();
}

void TSpace_Object_List::Set_View_Test(const ViewTest* view) {
    view_ = view != nullptr ? view : &kNo_View;
}

void TSpace_Object_List::Set_Light_Sink(LightSink* light) {
    light_ = light != nullptr ? light : &no_light;
}

void TSpace_Object_List::Set_Debug_Switches(const DebugSwitches* switches) {
    switches_ = switches != nullptr ? switches : &kNo_Switches;
}

// On a refused extent nothing changes; otherwise the scene light goes to the map centre, e.g. 1000
// x 800 puts it at (500, 400, 0).
bool TSpace_Object_List::Setup_Map(int32_t map_width, int32_t map_height) {
    if (!grid_.Setup(map_width, map_height)) {
        return false;
    }
    map_width_ = map_width;
    map_height_ = map_height;
    light_->Move_Scene_Light(
        TVector{static_cast<float>(map_width) / 2, static_cast<float>(map_height) / 2, 0});
    return true;
}

// --- Objects ---

void TSpace_Object_List::Clear() {
    // Update_All checks this flag, stops its scan, and calls Clear again once updating_ is false.
    if (updating_) {
        clear_requested_ = true;
        return;
    }
    // Take the objects out first: a destructor that calls back into the list finds it already empty.
    std::vector<std::unique_ptr<TSpace_Object>> doomed;
    doomed.swap(slots_);
    for (const auto& object : doomed) {
        // by_id_ is already sized here, because any object in the slots went through Index_Object.
        by_id_[object->id_] = nullptr;
    }
    // Emptied before the destructors run so that pending kills of the removed objects cannot
    // outlive them.
    kill_list_.clear();
    doomed.clear();
    kill_list_.clear();  // kills made by those destructors refer to objects that are gone
}

// Only an empty, idle list may reset; the next Add then hands out id 1 again.
bool TSpace_Object_List::Restart_Ids() {
    if (updating_ || !slots_.empty()) {
        return false;
    }
    last_id_ = 0;
    return true;
}

// Relies on slots_ being sorted by id; returns the first slot whose id is at least the wanted one,
// or size() when all are lower.
size_t TSpace_Object_List::Lower_Slot(uint16_t id) const {
    const auto it = std::lower_bound(
        slots_.begin(), slots_.end(), id,
        [](const std::unique_ptr<TSpace_Object>& object, uint16_t wanted) { return object->id_ < wanted; });
    return static_cast<size_t>(it - slots_.begin());
}

// size() is the "not found" answer, which callers compare against.
size_t TSpace_Object_List::Slot_Of(uint16_t id) const {
    const size_t slot = Lower_Slot(id);
    return slot < slots_.size() && slots_[slot]->id_ == id ? slot : slots_.size();
}

// Slots are 1-based here: slot 1 is slots_[0], and 0 or anything past Count() gives nullptr.
TSpace_Object* TSpace_Object_List::Get_By_Slot(int32_t slot) const {
    if (slot < 1 || slot > Count()) {
        return nullptr;
    }
    return slots_[static_cast<size_t>(slot - 1)].get();
}

// Keeps the lowest slot touched since Update_All reset the value to the maximum, so the scan can
// resume there.
void TSpace_Object_List::Note_Change_At(size_t slot) {
    lowest_changed_slot_ = std::min(lowest_changed_slot_, slot);
}

// The index is allocated once, on first use, with one entry for every possible id from 0 to
// kMax_Space_Object_Id.
void TSpace_Object_List::Index_Object(TSpace_Object* object) {
    if (by_id_.empty()) {
        by_id_.resize(static_cast<size_t>(kMax_Space_Object_Id) + 1, nullptr);
    }
    by_id_[object->id_] = object;
}

// Example: last_id_ 5 and slots holding ids 3, 6, 7: candidate 6 and then 7 are found in use, 8 is
// above the last slot's id 7 and is appended, and 8 becomes last_id_.
uint16_t TSpace_Object_List::Add(std::unique_ptr<TSpace_Object> object) {
    if (object == nullptr) {
        return 0;
    }
    // The next id after the last one handed out, wrapping after 49999, skipping ids still in use. One
    // full cycle without a free id means every id is taken.
    uint16_t candidate = last_id_;
    size_t insert_at = 0;
    bool found = false;
    for (int32_t tries = 0; tries < kMax_Space_Object_Id && !found; ++tries) {
        // After kMax_Space_Object_Id the next candidate is 1, so a list whose last id is the
        // maximum wraps to the lowest free id.
        candidate = candidate >= kMax_Space_Object_Id ? 1 : static_cast<uint16_t>(candidate + 1);
        // A candidate above the highest id in use is appended, which keeps the vector sorted
        // without a search.
        if (slots_.empty() || slots_.back()->id_ < candidate) {
            insert_at = slots_.size();
            found = true;
            break;
        }
        // The last slot's id is at least the candidate, so the lower bound is a real slot.
        const size_t slot = Lower_Slot(candidate);
        if (slots_[slot]->id_ != candidate) {
            insert_at = slot;
            found = true;
        }
    }
    if (!found) {
        return 0;  // the object is freed here; nothing in the list changed
    }
    // last_id_ moves only on success, so a full list leaves the cycle where it was.
    last_id_ = candidate;
    TSpace_Object* added = object.get();
    added->list_ = this;
    added->updated_this_pass_ = false;  // added during an update: it is updated in the same pass
    slots_.insert(slots_.begin() + static_cast<std::ptrdiff_t>(insert_at), std::move(object));
    added->Set_Id(candidate);
    Index_Object(added);
    // An insertion before the slot Update_All is scanning shifts later slots, so the scan must
    // restart from insert_at.
    Note_Change_At(insert_at);
    return candidate;
}

// Returns the first match in slot order, i.e. the lowest-id object whose name matches under
// Equal_Fold_Ascii.
TSpace_Object* TSpace_Object_List::Find_By_Name(std::string_view name) const {
    for (const auto& object : slots_) {
        if (Equal_Fold_Ascii(object->name_, name)) {
            return object.get();
        }
    }
    return nullptr;
}

TSpace_Object* TSpace_Object_List::Find_Ship_By_Number(int32_t ship_number) const {
    for (const auto& object : slots_) {
        if (object->Get_Kind() == kKind_Ship && object->Ship_Number() == ship_number) {
            return object.get();
        }
    }
    return nullptr;
}

// Two passes: the first counts the objects of the kind, the second returns the pick-th of them.
TSpace_Object* TSpace_Object_List::Random_Of_Kind(uint8_t kind) const {
    int32_t matches = 0;
    for (const auto& object : slots_) {
        matches += object->Get_Kind() == kind ? 1 : 0;
    }
    if (matches == 0) {
        return nullptr;
    }
    int32_t pick = Random_Range(0, matches - 1);
    for (const auto& object : slots_) {
        // pick is decremented only for objects of the kind, because the && stops before it for
        // others; with three planets and pick 2, the third planet is returned.
        if (object->Get_Kind() == kind && pick-- == 0) {
            return object.get();
        }
    }
    return nullptr;
}

TSpace_Object* TSpace_Object_List::Random_Warp_Point() const {
    return Random_Of_Kind(kKind_Warp_Point);
}

TSpace_Object* TSpace_Object_List::Random_Planet() const {
    return Random_Of_Kind(kKind_Planet);
}

// Hands ownership to the caller and unlinks the object from the slots, the index and list_; an
// absent id gives nullptr.
std::unique_ptr<TSpace_Object> TSpace_Object_List::Detach(uint16_t id) {
    const size_t slot = Slot_Of(id);
    if (slot >= slots_.size()) {
        return nullptr;
    }
    // Noting the slot lets a running update pass continue at the object that has moved into it.
    std::unique_ptr<TSpace_Object> object = std::move(slots_[slot]);
    slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(slot));
    by_id_[id] = nullptr;
    object->list_ = nullptr;
    Note_Change_At(slot);
    return object;
}

// Only queues the id; duplicates are allowed here and are filtered out by Purge and Write.
void TSpace_Object_List::Kill(uint16_t id) {
    if (id != 0) {
        kill_list_.push_back(id);
    }
}

// Linear search through the pending kills, so it is true only until Purge frees them.
bool TSpace_Object_List::Is_Killed(uint16_t id) const {
    return std::find(kill_list_.begin(), kill_list_.end(), id) != kill_list_.end();
}

void TSpace_Object_List::Purge() {
    // Never while objects are being updated (the object whose update killed itself is still running),
    // and never re-entered from a destructor: the outer purge frees what that destructor kills.
    if (purging_ || updating_) {
        return;
    }
    purging_ = true;
    while (!kill_list_.empty()) {
        purge_batch_.clear();
        // The batch takes the whole queue, leaving kill_list_ empty for kills made by the
        // destructors of this batch.
        purge_batch_.swap(kill_list_);
        // Unlink every killed object first, in one compacting pass, so the slots never hold a gap
        // while destructors run and call back into the list.
        for (uint16_t id : purge_batch_) {
            TSpace_Object* object = Find(id);
            // purge_mark_ filters duplicates within a batch and ids already freed (Find gives
            // nullptr for them).
            if (object != nullptr && !object->purge_mark_) {
                object->purge_mark_ = true;
                purge_doomed_.push_back(object);
            }
        }
        if (!purge_doomed_.empty()) {
            size_t kept = 0;
            for (size_t slot = 0; slot < slots_.size(); ++slot) {
                // release() hands ownership to the raw pointer in purge_doomed_, so the resize
                // below does not delete anything.
                if (slots_[slot]->purge_mark_) {
                    by_id_[slots_[slot]->id_] = nullptr;
                    (void)slots_[slot].release();  // owned through purge_doomed_ from here on
                } else {
                    if (kept != slot) {
                        slots_[kept] = std::move(slots_[slot]);
                    }
                    ++kept;
                }
            }
            slots_.resize(kept);
        }
        // Then free them, in kill order. Anything their destructors kill lands in the kill list and
        // is freed by the next round.
        for (TSpace_Object* doomed : purge_doomed_) {
            // The temporary owner deletes the object at the end of each iteration, one at a time
            // in kill order.
            std::unique_ptr<TSpace_Object> owner(doomed);
        }
        purge_doomed_.clear();
    }
    // The loop ends only when a round's destructors queue no further kills.
    purging_ = false;
}

// During an update pass Purge returns at once, so these kills stay queued until a later Purge.
void TSpace_Object_List::Kill_Generated() {
    for (const auto& object : slots_) {
        if (object->generated_) {
            Kill(object->id_);
        }
    }
    Purge();
}

void TSpace_Object_List::Thin_Cargo() {
    for (const auto& object : slots_) {
        // Each cargo object is killed independently with an 80 in 100 chance, so about a fifth
        // survive on average.
        if (object->Get_Kind() == kKind_Cargo && Random_Range(1, 100) <= 80) {
            Kill(object->id_);
        }
    }
    Purge();
}

// --- Saving and loading ---

bool TSpace_Object_List::Write(TSave_Writer& writer) const {
    if (!grid_.Is_Set_Up()) {
        return false;  // a record without a map extent could not be read back
    }
    // Only the pending kills of objects still here matter, each once.
    TWordList kills;
    // Index_Of below zero means the id is not yet in the list; kills of objects already gone are
    // dropped.
    for (uint16_t id : kill_list_) {
        if (Find(id) != nullptr && kills.Index_Of(id) < 0) {
            // More distinct pending kills than a word list can hold make the whole write fail.
            if (kills.Count() >= TWordList::kMax_Capacity) {
                return false;
            }
            kills.Add(id);
        }
    }
    // The header order here is exactly the order in which Read reads it back.
    writer.Write_Word(static_cast<uint16_t>(slots_.size()));
    writer.Write_Integer(last_id_);
    writer.Write_Integer(map_width_);
    writer.Write_Integer(map_height_);
    writer.Write_Word_List(kills);
    for (const auto& object : slots_) {
        // The kind goes before each record so that Read can ask the factory for an empty object of
        // that kind first.
        writer.Write_Word(object->Get_Kind());
        if (!object->Write(writer)) {
            return false;
        }
    }
    return writer.Ok();
}

// An empty problem means the reader has already failed and its own message is kept. Either way the
// list ends empty, unmapped and with ids restarting.
bool TSpace_Object_List::Fail_Read(TSave_Reader& reader, const std::string& problem) {
    if (!problem.empty()) {
        reader.Fail(problem);
    }
    Clear();
    grid_.Release();
    map_width_ = 0;
    map_height_ = 0;
    last_id_ = 0;
    map_name_.clear();
    return false;
}

bool TSpace_Object_List::Read(TSave_Reader& reader, const std::string& map_name) {
    if (updating_) {
        // An event result that loads a map must wait for the update pass to end.
        reader.Fail("the space objects cannot be replaced while they are being updated");
        return false;
    }
    // The old objects are gone from here on, even if the read fails later.
    Clear();
    map_name_ = map_name;
    const uint16_t count = reader.Read_Word();
    const int32_t last_id = reader.Read_Integer();
    const int32_t width = reader.Read_Integer();
    const int32_t height = reader.Read_Integer();
    TWordList kills;
    reader.Read_Word_List(kills);
    if (!reader.Ok()) {
        return Fail_Read(reader, {});
    }
    // Validated before use because last_id_ is a 16-bit field and later becomes the base of Add's
    // id cycle.
    if (last_id < 0 || last_id > kMax_Space_Object_Id) {
        return Fail_Read(reader,
                         "last space object id " + std::to_string(last_id) + " is outside 0 to 49999");
    }
    if (!TCollision_Grid::Extent_Is_Valid(width, height)) {
        return Fail_Read(reader, "map size " + std::to_string(width) + " x " + std::to_string(height) +
                                     " is not usable");
    }
    // Setup_Map's result is not checked because Extent_Is_Valid has already accepted this extent.
    grid_.Release();
    Setup_Map(width, height);
    uint16_t previous_id = 0;
    // Slots count from 1 so that the failure messages match the 1-based slot numbering of
    // Get_By_Slot.
    for (int32_t slot = 1; slot <= count; ++slot) {
        const uint16_t kind = reader.Read_Word();
        if (!reader.Ok()) {
            return Fail_Read(reader, {});
        }
        // The empty slot still uses up a slot number, so later messages keep their numbering.
        if (kind == kKind_None) {
            continue;  // an empty slot of an older save: nothing to keep
        }
        // Without a factory every kind is reported as unknown.
        std::unique_ptr<TSpace_Object> object = factory_ != nullptr ? factory_->Create(kind) : nullptr;
        if (object == nullptr) {
            return Fail_Read(reader, "unknown space object kind " + std::to_string(kind) + " in slot " +
                                         std::to_string(slot));
        }
        if (!object->Read(reader) || !reader.Ok()) {
            return Fail_Read(reader, "space object of kind " + std::to_string(kind) + " in slot " +
                                         std::to_string(slot) + " could not be read");
        }
        const uint16_t id = object->id_;
        if (id == 0 || id > kMax_Space_Object_Id) {
            return Fail_Read(reader, "space object id " + std::to_string(id) + " in slot " +
                                         std::to_string(slot) + " is outside 1 to 49999");
        }
        // Strictly ascending ids let each object be appended with push_back while keeping the
        // vector sorted as Lower_Slot needs.
        if (id <= previous_id) {
            return Fail_Read(reader, "space object id " + std::to_string(id) + " in slot " +
                                         std::to_string(slot) + " does not follow id " +
                                         std::to_string(previous_id) + " (ids must ascend)");
        }
        previous_id = id;
        TSpace_Object* loaded = object.get();
        loaded->list_ = this;
        slots_.push_back(std::move(object));
        Index_Object(loaded);
        loaded->Set_Device(device_);
        loaded->Load_Visual(loaded->Get_Model_File(), loaded->Get_Texture_File(), true,
                            loaded->Get_Transparent_Texture_File());
    }
    // Pending kills are restored as written and freed by the next Purge outside an update.
    kill_list_.assign(kills.begin(), kills.end());
    // The range check above keeps this cast lossless.
    last_id_ = static_cast<uint16_t>(last_id);
    return true;
}

// --- Update and drawing ---

void TSpace_Object_List::Update_All(int32_t elapsed_ms) {
    // A nested call from an object's update is ignored rather than starting a second pass.
    if (updating_) {
        return;
    }
    updating_ = true;
    for (const auto& object : slots_) {
        object->updated_this_pass_ = false;
    }
    // One scan in slot order. An update that adds or detaches objects can only move the slots from
    // the changed one on; the scan goes on from there (or the next slot, whichever comes first), and
    // the updated flag skips those already done. Every object is updated exactly once, including the
    // ones added during the pass.
    size_t slot = 0;
    while (slot < slots_.size() && !clear_requested_) {
        TSpace_Object* object = slots_[slot].get();
        if (object->updated_this_pass_) {
            ++slot;
            continue;
        }
        object->updated_this_pass_ = true;
        // Reset before each update, so after it lowest_changed_slot_ is the maximum unless
        // something was added or detached.
        lowest_changed_slot_ = std::numeric_limits<size_t>::max();
        object->Update(elapsed_ms);
        // Example: while slot 4 updates, an object added at slot 2 makes the scan go back to 2;
        // objects there already updated are skipped, the new one is not. An object that detaches
        // itself at slot 4 sends the scan to 4, now holding its successor.
        slot = std::min(slot + 1, lowest_changed_slot_);
    }
    updating_ = false;
    // A Clear requested during the pass happens only now, after updating_ is false, so it really
    // frees the objects.
    if (clear_requested_) {
        clear_requested_ = false;
        Clear();
    }
}

void TSpace_Object_List::Prepare_All() {
    for (size_t slot = 0; slot < slots_.size(); ++slot) {
        slots_[slot]->Prepare_Frame();
    }
}

// One entry per object plus its parts, with a negative part count taken as 0; the 64-bit sum is
// capped at the int32_t maximum.
int32_t TSpace_Object_List::Draw_Entry_Count() const {
    int64_t entries = static_cast<int64_t>(slots_.size());
    for (const auto& object : slots_) {
        entries += std::max(object->Part_Count(), 0);
    }
    return static_cast<int32_t>(std::min<int64_t>(entries, std::numeric_limits<int32_t>::max()));
}

// --- Collision grid and queries ---

void TSpace_Object_List::Rebuild_Grid() {
    // The grid is emptied using the collisiongrid switch and refilled from the current positions,
    // so it is only as fresh as the last rebuild.
    grid_.Clear(switches_->collisiongrid);
    for (const auto& object : slots_) {
        if (Is_Collision_Kind(object->Get_Kind())) {
            grid_.Insert(object->id_, object->position_.x, object->position_.y, object->Grid_Radius());
        }
    }
}

TNear_Ids TSpace_Object_List::Ships_Near(const TSpace_Object& ship, double range) const {
    TNear_Ids ids;
    // A ship covers many cells of the square: each id is judged once, at the first cell it is met
    // in, and passed over in the others.
    TId_Set judged;
    grid_.Visit_Square(ship.position_.x, ship.position_.y, range, [&](uint16_t id) {
        // Insert gives false for an id already judged, so repeated meetings in other cells and the
        // ship itself are passed over.
        if (!judged.Insert(id) || id == ship.id_) {
            return true;
        }
        // Planets, asteroids, stars and mines share the grid; only ships are wanted here.
        if (Find_Ship(id) != nullptr) {
            ids.Add(id);
        }
        // The callback returns false once the list is full, so the visit can end early; later
        // ships are then not reported.
        return !ids.Full();
    });
    return ids;
}

TNear_Ids TSpace_Object_List::Collision_Objects_Near(const TSpace_Object& object, double range) const {
    TNear_Ids ids;
    TId_Set judged;
    grid_.Visit_Square(object.position_.x, object.position_.y, range, [&](uint16_t id) {
        // Find filters out ids the grid still holds for objects freed since the last rebuild.
        if (judged.Insert(id) && id != object.id_ && Find(id) != nullptr) {
            ids.Add(id);
        }
        return !ids.Full();
    });
    return ids;
}

TNear_Ids TSpace_Object_List::Objects_Of_Types_Near(const TSpace_Object& object,
                                                    const TObject_Type_Set& types, double range) const {
    TNear_Ids ids;
    // Scans every slot rather than the grid, so it finds any kind; it stops at the first Add the
    // list refuses.
    for (const auto& other : slots_) {
        const size_t type = Enum_Number(other->Get_Type());
        // Types whose number lies beyond the size of the set are never matched.
        if (type < types.size() && types.test(type) && object.Distance_To(other.get()) <= range) {
            if (!ids.Add(other->id_)) {
                break;
            }
        }
    }
    return ids;
}

THit_Candidates TSpace_Object_List::Hit_Candidates_At(const TVector& point, double reach_a,
                                                      double reach_b) const {
    THit_Candidates ids;
    double reach = reach_a + reach_b;
    // The negated comparison also catches NaN, which fails every comparison.
    if (!(reach >= 0)) {  // negative or NaN reach: only the point's own cell
        reach = 0;
    }
    grid_.Visit_Square(point.x, point.y, reach, [&](uint16_t id) {
        // Unlike the other queries this neither skips the querying object nor checks that the id
        // still exists.
        if (!ids.Contains(id)) {
            ids.Add(id);
        }
        return !ids.Full();
    });
    return ids;
}

THit_Candidates TSpace_Object_List::Hit_Candidates(const TSpace_Object& object) const {
    return Hit_Candidates_At(object.position_, object.Hit_Reach(), object.radius_);
}

void TSpace_Object_List::Ids_In_Cells_Near(const TSpace_Object& object, double range,
                                           std::vector<uint16_t>& ids) const {
    // Appends to whatever the caller's vector holds, without clearing it, and skips ids already in
    // it.
    grid_.Visit_Square(object.position_.x, object.position_.y, range, [&](uint16_t id) {
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
            ids.push_back(id);
        }
        return true;
    });
}

bool TSpace_Object_List::Is_Point_Crowded(double clearance, double x, double y, double z) const {
    for (const auto& object : slots_) {
        const double dx = x - object->position_.x;
        const double dy = y - object->position_.y;
        const double dz = z - object->position_.z;
        // Compares the distance to the object's surface with the clearance; e.g. radius 10 at the
        // origin and point (25, 0, 0) give 15, which is crowded for a clearance of 20.
        if (std::sqrt(dx * dx + dy * dy + dz * dz) - object->radius_ <= clearance) {
            return true;
        }
    }
    return false;
}

bool TSpace_Object_List::Find_Free_Spot_Near_Object(const TSpace_Object& object, double clearance,
                                                    TVector& spot) const {
    return Find_Free_Spot_Near(object.position_, clearance, object.Get_Size(), spot);
}

bool TSpace_Object_List::Find_Free_Spot_Near(const TVector& centre, double clearance, double size,
                                             TVector& spot) const {
    // 11 rings of 21 tries give at most 231 candidate points before giving up.
    constexpr int32_t kRings = 11;  // the first ring, then widened by 10 up to 100 more
    constexpr int32_t kTries_Per_Ring = 21;
    const double first_ring = clearance + size;
    // Integer division, so a 1000-wide map keeps candidates between 10 and 990.
    const double low_x = map_width_ / 100;
    const double high_x = map_width_ - map_width_ / 100;
    const double low_y = map_height_ / 100;
    const double high_y = map_height_ - map_height_ / 100;
    spot = centre;
    for (int32_t ring_number = 0; ring_number < kRings; ++ring_number) {
        // Each ring is a square around the centre, 10 wider than the last.
        const double ring = first_ring + 10.0 * ring_number;
        for (int32_t attempt = 0; attempt < kTries_Per_Ring; ++attempt) {
            // One of the four edges of the square, and u places the point along it in steps of
            // 0.01.
            const int32_t side = Random_Range(1, 4);
            const double u = Random_Range(0, 100) / 100.0;
            double x = centre.x;
            double y = centre.y;
            switch (side) {
            case 1:
                x = centre.x - ring;
                y = centre.y - ring + u * 2 * ring;
                break;
            case 2:
                x = centre.x + ring;
                y = centre.y - ring + u * 2 * ring;
                break;
            case 3:
                x = centre.x - ring + u * 2 * ring;
                y = centre.y - ring;
                break;
            default:
                x = centre.x - ring + u * 2 * ring;
                y = centre.y + ring;
                break;
            }
            x = Clamp_Coordinate(x, low_x, high_x);
            y = Clamp_Coordinate(y, low_y, high_y);
            // spot always holds the last point tried, so on failure it holds a crowded point, not
            // the centre.
            spot = TVector{static_cast<float>(x), static_cast<float>(y), 0};
            if (!Is_Point_Crowded(clearance, x, y, 0)) {
                return true;
            }
        }
    }
    return false;
}

bool TSpace_Object_List::Find_Random_Free_Spot(double clearance, TVector& spot) const {
    // spot is left on the last draw when all 1001 draws are crowded, and the caller must check the
    // result.
    constexpr int32_t kDraws = 1001;
    spot = TVector{};
    for (int32_t draw = 0; draw < kDraws; ++draw) {
        // Coordinates are whole numbers inside a margin of 1 percent of the map on each side.
        const int32_t x = Random_Range(map_width_ / 100, map_width_ - map_width_ / 100);
        const int32_t y = Random_Range(map_height_ / 100, map_height_ - map_height_ / 100);
        spot = TVector{static_cast<float>(x), static_cast<float>(y), 0};
        if (!Is_Point_Crowded(clearance, x, y, 0)) {
            return true;
        }
    }
    return false;
}

// --- Ships ---

void TSpace_Object_List::Ship_Ids(std::vector<uint16_t>& ids) const {
    ids.clear();
    for (const auto& object : slots_) {
        // Generated ships are left out of the list of ship ids.
        if (object->Get_Kind() == kKind_Ship && !object->generated_) {
            ids.push_back(object->id_);
        }
    }
}

bool TSpace_Object_List::Ship_With_Event_Name_Exists(std::string_view event_name) const {
    for (const auto& object : slots_) {
        // Ships already queued for killing no longer count, even though they are still in the
        // slots.
        if (object->Get_Kind() == kKind_Ship && object->Event_Name() == event_name &&
            !Is_Killed(object->id_)) {
            return true;
        }
    }
    return false;
}
