// Loads a saved star system's object list from arbitrary bytes, then runs one game update over
// whatever loaded: the grid, every object's step, the purge, the queries and writing it back.
#include "foundation/Io.h"
#include "space/SpaceObjectFactory.h"
#include "space/SpaceObjectList.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

// Any kind, with a speed of its own in its record; it moves and sometimes dies, as weapons do.
class TFuzz_Object : public TSpace_Object {
public:
    explicit TFuzz_Object(uint8_t kind) : kind_(kind) {}
    // The kind passed in by the factory is kept unchanged, so every registered kind comes back
    // through Get_Kind when the list is written back.
    uint8_t Get_Kind() const override { return kind_; }
    TSpace_Object_Type Get_Type() const override {
        // Only kKind_Ship reports as a ship and every other kind counts as an asteroid, so the
        // ship queries below run over a mix of both types.
        return kind_ == kKind_Ship ? TSpace_Object_Type::Ship : TSpace_Object_Type::Asteroid;
    }
    float Get_Speed() const override { return speed_; }
    // The record's speed doubles as the shield value in every direction, so whatever number was
    // read reaches any code that asks for shields.
    double Shield_Toward(const TVector&) const override { return speed_; }
    // Writes the base record and then the speed, the same order in which Read consumes them.
    bool Write(TSave_Writer& writer) const override {
        TSpace_Object::Write(writer);
        writer.Write_Float(speed_);
        return writer.Ok();
    }
    bool Read(TSave_Reader& reader) override {
        if (!TSpace_Object::Read(reader)) {
            return false;
        }
        speed_ = static_cast<float>(reader.Read_Float());
        return reader.Ok();
    }
    // Moves only when the base reports a step due, shifting x by TimeScale of the speed; a hit
    // kills both the object struck and this object.
    void Update(int32_t elapsed_ms) override {
        TSpace_Object::Update(elapsed_ms);
        if (!Step_Due()) {
            return;
        }
        Reset_Step();
        const TVector& p = Position();
        Set_Position(p.x + static_cast<float>(TimeScale(static_cast<double>(speed_))), p.y, p.z);
        THit_Result hit;
        if (Find_Hit(0, true, hit)) {
            List()->Kill(hit.id);
            List()->Kill(Get_Id());
        }
    }

private:
    uint8_t kind_;
    float speed_ = 0;
};

TSpace_Object_Factory Make_Factory() {
    TSpace_Object_Factory factory;
    for (uint8_t kind = 1; kind <= kLast_Space_Object_Kind; ++kind) {
        factory.Register(kind, [kind] { return std::make_unique<TFuzz_Object>(kind); });
    }
    return factory;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const TSpace_Object_Factory factory = Make_Factory();
    TSpace_Object_List list;
    list.Set_Factory(&factory);
    // The first byte also belongs to the stream the reader parses; modulo 9 gives a rate of 0 to
    // 8, and empty input uses 4.
    list.Set_Time_Rate(size > 0 ? static_cast<uint8_t>(data[0] % 9) : 4);
    TSave_Reader reader(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    reader.Begin_Read_Stream();
    if (!list.Read(reader, "Fuzz")) {
        return 0;
    }
    list.Rebuild_Grid();
    list.Update_All(20);
    list.Purge();
    list.Rebuild_Grid();
    // Slots start at 1, and at most 50 objects are queried to keep each run bounded.
    for (int32_t slot = 1; slot <= list.Count() && slot <= 50; ++slot) {
        const TSpace_Object& object = *list.Get_By_Slot(slot);
        (void)list.Ships_Near(object, object.Get_Radius());
        (void)list.Hit_Candidates(object);
        (void)list.Is_Point_Crowded(1, object.Position().x, object.Position().y, 0);
    }
    TSave_Writer writer;
    writer.Begin_Write_Stream(1);
    list.Write(writer);
    return 0;
}
