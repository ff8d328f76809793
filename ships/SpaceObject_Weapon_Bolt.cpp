#include "ships/SpaceObject_Weapon_Bolt.h"

#include "space/SpaceObjectList.h"

bool TBolt::Launch(uint16_t shooter_id, uint16_t target_id, uint16_t component) {
    const TSpace_Object* shooter = List() != nullptr ? List()->Find(shooter_id) : nullptr;
    const TSpace_Object* target = List() != nullptr ? List()->Find(target_id) : nullptr;
    if (shooter == nullptr || target == nullptr) {
        return true;
    }
    TTorpedo::Launch(shooter_id, target_id, component);
    // Aimed where the target will be after the steps the bolt needs to cover the distance. A bolt
    // without speed gets no direction and ends at its first step.
    const double s = TimeScale(speed_);
    if (!(s > 0)) {
        return true;
    }
    const double steps = target->Distance_To(shooter) / s;
    const TVector aim =
        Vector_Add(target->Position(), Vector_Scale(target->Get_Velocity(), static_cast<float>(steps)));
    direction_ = Vector_Normalize(Vector_Subtract(aim, Position()));
    return true;
}

void TBolt::Move(TVector& position, const TSpace_Object*) {
    position = Vector_Add(position, Vector_Scale(direction_, static_cast<float>(TimeScale(speed_))));
}

TVector TBolt::Get_Velocity() const {
    return Vector_Scale(direction_, static_cast<float>(TimeScale(speed_)));
}

void TBolt::Draw_Frame(TWDirectX& device, const TBitmap_Effect& effect) {
    Draw_Effect_Along(device, effect, frame_, Position(), direction_, effect.width / 2, effect.height / 2);
}

bool TBolt::Write(TSave_Writer& writer) const {
    if (!TSpace_Object::Write(writer)) {
        return false;
    }
    writer.Write_Word(effect_);
    writer.Write_Word(target_id_);
    writer.Write_Word(shooter_id_);
    writer.Write_Vector(direction_);
    writer.Write_Float(speed_);
    writer.Write_Float(turn_rate_);
    // Two numbers the record has always carried and nothing reads.
    writer.Write_Integer(0);
    writer.Write_Integer(2000);
    Write_Tail(writer);
    return writer.Ok();
}

bool TBolt::Read(TSave_Reader& reader) {
    if (!TSpace_Object::Read(reader)) {
        return false;
    }
    effect_ = reader.Read_Word();
    target_id_ = reader.Read_Word();
    shooter_id_ = reader.Read_Word();
    // A direction that is not of unit length (a damaged record) is made so; a unit one is kept bit
    // for bit, so a loaded bolt flies exactly as it did.
    direction_ = reader.Read_Vector();
    const float length = Vector_Length(direction_);
    if (!(length > 0.999f && length < 1.001f)) {
        direction_ = Vector_Normalize(direction_);
    }
    reader.Read_Float();  // speed and turn rate come from the effect again
    reader.Read_Float();
    reader.Read_Integer();
    reader.Read_Integer();
    if (!Read_Tail(reader)) {
        return false;
    }
    Derive_From_Effect();
    return true;
}
