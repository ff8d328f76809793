#pragma once
#include "foundation/MatrixFunctions.h"

// What the space objects ask of the camera: whether a sphere is in view (so off-screen objects skip
// their drawing) and where the eye is (for depth sorting). The display object answers in the game;
// NullViewTest stands in where there is no camera.
class ViewTest {
public:
    virtual ~ViewTest() = default;
    // True when a sphere with this centre and radius is at least partly inside the view.
    virtual bool Is_In_View(const TVector& centre, double radius) const = 0;
    // The camera's eye position in world space.
    virtual TVector Eye() const = 0;
    // The camera's right and up directions in world space, for squares that face the camera.
    virtual TVector Right() const { return TVector{1, 0, 0}; }
    virtual TVector Up() const { return TVector{0, 1, 0}; }
};

// No camera: everything counts as in view and the eye sits at the origin.
class NullViewTest final : public ViewTest {
public:
    bool Is_In_View(const TVector&, double) const override { return true; }
    TVector Eye() const override { return TVector{}; }
};
