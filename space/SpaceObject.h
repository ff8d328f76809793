#pragma once
#include "foundation/MatrixFunctions.h"
#include "foundation/Struct.h"

#include <cstdint>
#include <string>

class TSpace_Object_List;
class TWDirectX;
class TSave_Writer;
class TSave_Reader;
struct DebugSwitches;

// Object kinds: what the factory creates and the tag of each record in a saved map. The type
// (Get_Type, 1 to 19) is what filters, the radar and the AI look at; the kind names the class.
enum TSpace_Object_Kind : uint8_t {
    kKind_None = 0,
    kKind_Planet = 1,
    kKind_Asteroid = 2,
    kKind_Nebulae = 3,
    kKind_Ship = 4,
    kKind_Torpedo = 5,
    kKind_Directed_Torpedo = 6,
    kKind_Explosion = 7,
    kKind_Ring_Explosion = 8,
    kKind_Beam = 9,
    kKind_Bolt = 10,
    kKind_Cargo = 11,
    kKind_Smoke = 12,
    kKind_Warp_Point = 13,
    kKind_Star = 14,
    kKind_Ember = 15,
    kKind_Shield_Hit = 16,
    kKind_Mine = 17,
};
constexpr uint8_t kLast_Space_Object_Kind = 17;

// Ids run 1 ... 49999; 0 means none. Grid cells use values from 50001 up for crowded cells, so an id
// never reaches 50000.
constexpr uint16_t kMax_Space_Object_Id = 49999;
// Objects act in steps of this many real milliseconds.
constexpr int32_t kSpace_Step_Ms = 20;

// What Find_Hit and Hit_Test report.
struct THit_Result {
    uint16_t id = 0;          // the object hit
    TVector point{};          // where it was hit
    bool shield_hit = false;  // the hit landed on a ship's shield
};

// Everything that exists in the current star system: planets, ships, weapons in flight, effects.
// Holds the identity, names, position and radius of every object and the virtual operations through
// which the game updates, draws, saves and damages objects without knowing their class. Objects
// refer to each other only by id and look each other up in their list at each use.
class TSpace_Object {
public:
    TSpace_Object();
    virtual ~TSpace_Object();
    TSpace_Object(const TSpace_Object&) = delete;
    TSpace_Object& operator=(const TSpace_Object&) = delete;

    // --- Virtual operations, in their fixed order ---

    // The kind 1 ... 17: factory selector and save tag.
    virtual uint8_t Get_Kind() const = 0;
    // The type (Ship, Base, ... Mine).
    virtual TSpace_Object_Type Get_Type() const = 0;
    // Rotations in radians about z, y and x; 0 for objects that do not turn.
    virtual float Get_Heading() const { return 0; }
    virtual float Get_Roll() const { return 0; }
    virtual float Get_Pitch() const { return 0; }
    // Files of the object's model, its override texture and its transparent texture; empty for none.
    virtual std::string Get_Model_File() const { return {}; }
    virtual std::string Get_Texture_File() const { return {}; }
    virtual std::string Get_Transparent_Texture_File() const { return {}; }
    // The speed per step before time scaling; also the reach added to the radius in hit tests.
    virtual float Get_Speed() const { return 0; }
    // False for objects that weapons pass through (a dying ship, for instance).
    virtual bool Can_Be_Hit() const { return true; }
    // Writes the base record; subclasses write it first and append their own. False on failure.
    virtual bool Write(TSave_Writer& writer) const;
    // Reads the base record; subclasses read it first and then their own. False when the record could
    // not be read (the reader then holds the reason) or was not acceptable.
    virtual bool Read(TSave_Reader& reader);
    // Distance from the camera eye to the object, for depth sorting.
    virtual float Camera_Distance() const;
    virtual void Set_Position(float x, float y, float z);
    virtual void Set_Id(uint16_t id) { id_ = id; }
    virtual void Set_Device(TWDirectX* device) { device_ = device; }
    // Loads the model and textures of a drawn object; nothing for the others.
    virtual void Load_Visual(const std::string& model_file, const std::string& texture_file, bool load,
                             const std::string& transparent_texture_file);
    virtual void Draw() {}
    // Work done once per frame before drawing (world matrices, which lights show).
    virtual void Prepare_Frame() {}
    // Called by the list once per update with the raw real milliseconds since the last update. The
    // base adds them to the step accumulator; classes act once it has reached 20 ms and then call
    // Reset_Step, so leftover time is dropped and an object steps at most once per update.
    virtual void Update(int32_t elapsed_ms);
    // True for objects drawn with blending, which must be depth sorted.
    virtual bool Draw_Sorted() const { return false; }
    // A point in model space turned into world space; (0, 0, 0) for objects without a model.
    virtual TVector To_World(const TVector& model_point) const;
    // The model's bounding box in model space; both corners (0, 0, 0) without a model.
    virtual void Get_Bounds(TVector& minimum, TVector& maximum) const;
    virtual float Get_Size() const { return static_cast<float>(radius_); }
    // Whether the object's sphere is in the camera's view.
    virtual bool Is_On_Screen() const;
    // The point in the game plane that a computer-steered ship flies to.
    virtual void Set_Destination(double, double) {}
    // The id of the object this one is aiming at; 0 for none.
    virtual uint16_t Get_Target_Id() const { return 0; }
    // Objects drawn as several separately sorted parts (engine flares, cloud puffs).
    virtual bool Has_Parts() const { return false; }
    virtual int32_t Part_Count() const { return 0; }
    virtual float Part_Camera_Distance(int32_t) const { return 0; }
    virtual void Draw_Part(int32_t) {}
    // Whether a sphere at centre with radius a + b touches this object, and where.
    virtual bool Hit_By_Sphere(const TVector& centre, double a, double b, TVector& hit_point);
    // Damage from an attacker (0 for none) of a damage type at a point.
    virtual void Take_Hit(uint16_t, uint8_t, const TVector&, double) {}
    // How the radar and the maps draw the object: one blob at its position with its radius unless
    // the blob count is above 0.
    virtual uint32_t Map_Color() const { return 0; }
    virtual int32_t Map_Blob_Count() const { return 0; }
    virtual void Get_Map_Blob(int32_t blob, TVector& position, uint32_t& colour, float& size) const;
    // Movement per step, scaled by the time rate.
    virtual TVector Get_Velocity() const { return TVector{}; }

    // --- Hooks that ships, mines and other later classes answer ---

    // The name under which story events know this object; empty for none.
    virtual std::string Event_Name() const { return {}; }
    // A ship's number; 0 for objects that are not ships.
    virtual int32_t Ship_Number() const { return 0; }
    // For a launched fighter, the id of its carrier; 0 otherwise.
    virtual uint16_t Carrier_Id() const { return 0; }
    // For a carrier, whether this id is in its list of launched fighters.
    virtual bool Has_Fighter_Out(uint16_t) const { return false; }
    // A ship's shield strength on the side facing this point; 0 for objects without shields.
    virtual double Shield_Toward(const TVector&) const { return 0; }
    // The radius by which the collision grid records the object (a mine's trigger radius).
    virtual double Grid_Radius() const { return radius_; }

    // --- Plain fields ---

    uint16_t Get_Id() const { return id_; }
    const std::string& Get_Name() const { return name_; }
    const std::string& Get_Displayed_Name() const { return displayed_name_; }
    const std::string& Get_Description() const { return description_; }
    bool Is_Generated() const { return generated_; }
    const std::string& Get_Landing_Site_Name() const { return landing_site_name_; }
    double Get_Landing_Distance() const { return landing_distance_; }
    const std::string& Get_Landscape_Bitmap() const { return landscape_bitmap_; }
    void Set_Name(const std::string& name) { name_ = name; }
    void Set_Displayed_Name(const std::string& name) { displayed_name_ = name; }
    void Set_Description(const std::string& text) { description_ = text; }
    void Set_Generated(bool generated) { generated_ = generated; }
    void Set_Landing_Site(const std::string& site_name, const std::string& landscape_bitmap,
                          double landing_distance);

    const TVector& Position() const { return position_; }
    // The position widened to 64 bits.
    void Get_Position(double& x, double& y, double& z) const;
    double Get_Radius() const { return radius_; }
    void Set_Radius(double radius) { radius_ = radius; }
    // Length of (other position - own position); 0 for nil.
    float Distance_To(const TSpace_Object* other) const;
    float Distance_To_Point(const TVector& point) const;

    // Real milliseconds gathered since the last step.
    int32_t Step_Accumulator() const { return step_accumulator_; }
    void Set_Step_Accumulator(int32_t ms) { step_accumulator_ = ms; }
    // True once the accumulator has reached a 20 ms step.
    bool Step_Due() const { return step_accumulator_ >= kSpace_Step_Ms; }
    void Reset_Step() { step_accumulator_ = 0; }

    // The list that owns the object, or nullptr before it is added and after it is detached.
    TSpace_Object_List* List() const { return list_; }
    TWDirectX* Device() const { return device_; }

    // A per-step amount, a velocity and a millisecond count scaled by the owning list's time rate
    // (unscaled when the object is in no list).
    double TimeScale(double amount) const;
    TVector TimeScale(const TVector& v) const;
    int32_t TimeScaleMs(int32_t ms) const;

    // Collision of this moving object with the objects near it in the collision grid: the first
    // candidate, other than itself and excluded_id, that can be hit and passes Hit_Test. With
    // shield_test set, a ship whose shield facing this object is up is hit on its shield.
    bool Find_Hit(uint16_t excluded_id, bool shield_test, THit_Result& result) const;
    // Collision of this object with one target.
    bool Hit_Test(TSpace_Object& target, bool shield_test, TVector& hit_point, bool& shield_hit) const;
    // How far this object reaches beyond its radius in one step: its speed, or its time-scaled
    // speed when that is larger, so fast time rates do not let projectiles pass through ships.
    double Hit_Reach() const;

private:
    friend class TSpace_Object_List;

    uint16_t id_ = 0;
    TWDirectX* device_ = nullptr;
    TSpace_Object_List* list_ = nullptr;
    std::string name_;
    std::string displayed_name_;
    std::string description_;
    bool generated_ = false;
    std::string landing_site_name_;
    double landing_distance_ = 0;
    std::string landscape_bitmap_;
    TVector position_{};
    int32_t step_accumulator_ = 0;  // starts at a random 0 ... 19 so objects step in different frames
    bool updated_this_pass_ = false;
    bool purge_mark_ = false;  // unlinked by the running purge
    double radius_ = 0;
};

// Whether the system map shows the object, seen from centre (the player ship's position) with the
// player ship's radar range. player_ship_id is 0 when there is no player ship.
bool Show_On_System_Map(const TSpace_Object& object, const TVector& centre, double range,
                        uint16_t player_ship_id, const DebugSwitches& switches);
// Whether the HUD radar shows the object (as the system map, plus projectiles and cargo in range).
bool Show_On_Radar(const TSpace_Object& object, const TVector& centre, double range, uint16_t player_ship_id,
                   const DebugSwitches& switches);
