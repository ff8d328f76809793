#pragma once
#include "foundation/MatrixFunctions.h"

// Where the object list puts the scene's one light when a map is set up (over the map's centre). The
// frame loop's renderer implements it; NullLightSink ignores it.
class LightSink {
public:
    virtual ~LightSink() = default;
    // Moves the scene light to this world position and applies it.
    virtual void Move_Scene_Light(const TVector& position) = 0;
};

class NullLightSink final : public LightSink {
public:
    void Move_Scene_Light(const TVector&) override {}
};
