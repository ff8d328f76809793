#include "space/SpaceObjectFactory.h"

bool TSpace_Object_Factory::Register(uint8_t kind, TCreator creator) {
    if (kind == kKind_None || kind > kLast_Space_Object_Kind || !creator) {
        return false;
    }
    creators_[kind] = std::move(creator);
    return true;
}

bool TSpace_Object_Factory::Knows(uint16_t kind) const {
    return kind != kKind_None && kind <= kLast_Space_Object_Kind && creators_[kind] != nullptr;
}

std::unique_ptr<TSpace_Object> TSpace_Object_Factory::Create(uint16_t kind) const {
    if (!Knows(kind)) {
        return nullptr;
    }
    std::unique_ptr<TSpace_Object> object = creators_[kind]();
    // A creator registered under the wrong kind would write records that read back as another class.
    if (object != nullptr && object->Get_Kind() != kind) {
        return nullptr;
    }
    return object;
}
