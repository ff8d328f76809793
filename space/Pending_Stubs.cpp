// TEMPORARY, not committed: until the save stream lands.
#include "space/SpaceObject.h"
bool TSpace_Object::Write(TSave_Writer&) const {
    return false;
}
bool TSpace_Object::Read(TSave_Reader&) {
    return false;
}
