#pragma once
#include "space/SpaceObject.h"
#include "space/SpaceObjectList.h"
#include "tests/support/RowName.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A space object whose answers the test sets by hand: kind, type, speed, shields, fighters, and
// hooks run on update and on destruction.
class TTest_Object : public TSpace_Object {
public:
    explicit TTest_Object(uint8_t kind = kKind_Planet, uint8_t type = 6) : kind_(kind), type_(type) {
        Set_Step_Accumulator(0);
    }
    ~TTest_Object() override {
        if (on_destroy) {
            on_destroy(*this);
        }
    }

    uint8_t Get_Kind() const override { return kind_; }
    TSpace_Object_Type Get_Type() const override { return static_cast<TSpace_Object_Type>(type_); }
    float Get_Speed() const override { return speed; }
    bool Can_Be_Hit() const override { return can_be_hit; }
    int32_t Part_Count() const override { return parts; }
    std::string Event_Name() const override { return event_name; }
    int32_t Ship_Number() const override { return ship_number; }
    uint16_t Carrier_Id() const override { return carrier_id; }
    bool Has_Fighter_Out(uint16_t id) const override {
        for (uint16_t out : fighters_out) {
            if (out == id) {
                return true;
            }
        }
        return false;
    }
    double Shield_Toward(const TVector&) const override { return shield; }
    double Grid_Radius() const override { return grid_radius >= 0 ? grid_radius : Get_Radius(); }
    // A solid sphere of the object's radius; the hit point is the object's own position.
    bool Hit_By_Sphere(const TVector& centre, double a, double b, TVector& hit_point) override {
        if (!solid || Distance_To_Point(centre) > a + b + Get_Radius()) {
            return false;
        }
        hit_point = Position();
        return true;
    }
    // Counts updates, runs the hook, and on each 20 ms step moves along x by the time-scaled speed.
    void Update(int32_t elapsed_ms) override {
        TSpace_Object::Update(elapsed_ms);
        ++updates;
        if (on_update) {
            on_update(*this);
        }
        if (Step_Due()) {
            ++steps;
            travelled += TimeScale(static_cast<double>(speed));
            Reset_Step();
        }
    }

    float speed = 0;
    bool can_be_hit = true;
    bool solid = true;
    int32_t parts = 0;
    std::string event_name;
    int32_t ship_number = 0;
    uint16_t carrier_id = 0;
    std::vector<uint16_t> fighters_out;
    double shield = 0;
    double grid_radius = -1;
    int updates = 0;
    int steps = 0;
    double travelled = 0;
    std::function<void(TTest_Object&)> on_update;
    std::function<void(TTest_Object&)> on_destroy;

private:
    uint8_t kind_;
    uint8_t type_;
};

// Adds a test object of a kind at a position with a radius; returns it (owned by the list).
inline TTest_Object* Add_Object(TSpace_Object_List& list, uint8_t kind, float x, float y, double radius = 1,
                                uint8_t type = 0) {
    auto object = std::make_unique<TTest_Object>(kind, type != 0 ? type : (kind == kKind_Ship ? 1 : 6));
    object->Set_Position(x, y, 0);
    object->Set_Radius(radius);
    TTest_Object* raw = object.get();
    return list.Add(std::move(object)) != 0 ? raw : nullptr;
}

inline std::vector<uint16_t> Ids_Of(const auto& batch) {
    return std::vector<uint16_t>(batch.begin(), batch.end());
}

// The ids of the list in slot order.
inline std::vector<uint16_t> Slot_Ids(const TSpace_Object_List& list) {
    std::vector<uint16_t> ids;
    for (int32_t slot = 1; slot <= list.Count(); ++slot) {
        ids.push_back(list.Get_By_Slot(slot)->Get_Id());
    }
    return ids;
}
