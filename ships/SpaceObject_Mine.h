#pragma once
#include "ships/Projectile_Services.h"
#include "space/SpaceObject.h"

#include <cstdint>
#include <vector>

// A mine (`TMine`): laid in space by a ship, it tumbles slowly with a blinking light, arms after its
// component's activation time and blows up at the first step in which something touches its hull
// or brings raised shields within its blast radius, damaging every such victim (its layer too) by
// the damage at that victim's distance. Drawn with the campaign's preset model of its component. Its
// component instance belongs to it and leaves the registry when it explodes.
class TMine : public TSpace_Object {
public:
    // The most victims one blast damages.
    static constexpr int32_t kMax_Victims = 20;
    // Milliseconds between blinks, and the arming delay of a mine without a component.
    static constexpr int32_t kBlink_Ms = 500;
    static constexpr int32_t kDefault_Arming_Ms = 2000;
    // The light colours: every mine shows yellow.
    static constexpr uint8_t kLight_Red = 1, kLight_Blue = 2, kLight_Green = 3, kLight_Yellow = 4;
    // The preset drawn for a mine whose component is gone.
    static constexpr const char* kDefault_Preset = "Mine 1";

    explicit TMine(const TProjectile_Services& services);
    ~TMine() override;

    uint8_t Get_Kind() const override { return kKind_Mine; }
    TSpace_Object_Type Get_Type() const override { return TSpace_Object_Type::Mine; }
    float Get_Heading() const override { return static_cast<float>(heading_); }
    float Get_Roll() const override { return static_cast<float>(roll_); }
    float Get_Pitch() const override { return static_cast<float>(pitch_); }
    bool Write(TSave_Writer& writer) const override;
    // Reads the record, then sets the mine up again with its component and layer (disarmed; its
    // arming timer arms it again at its first step) and puts it back on the plane z = 0.
    bool Read(TSave_Reader& reader) override;
    void Update(int32_t elapsed_ms) override;
    // Computes the world matrix from the preset model, the position, the tumble and the starting
    // rotation.
    void Prepare_Frame() override;
    // Renders the preset model with the mine's world matrix when the mine is in view.
    void Draw() override;
    bool Draw_Sorted() const override { return drawn_ && blink_on_; }
    TVector To_World(const TVector& model_point) const override;
    // The light points, while the mine was drawn this frame and its blink is on.
    bool Has_Parts() const override { return true; }
    int32_t Part_Count() const override;
    float Part_Camera_Distance(int32_t part) const override;
    void Draw_Part(int32_t part) override;
    // The blast radius: the mine is in the collision grid as far as it reaches.
    double Grid_Radius() const override { return blast_radius_; }

    // Stores the component and the layer, disarms, takes the arming delay and blast radius from the
    // component (2000 ms and no change without one), finds the light and the preset model.
    void Setup_Mine(uint16_t component, uint16_t layer_id);
    // Appends a light point in model space.
    void Add_Light(double x, double y, double z);
    // The model class's starting rotation (units of pi / 50 radians) and scale.
    void Set_Starting_Pose(double rotate_x, double rotate_y, double rotate_z, double scale_x, double scale_y,
                           double scale_z);

    uint16_t Component_Index() const { return component_; }
    uint16_t Layer_Id() const { return layer_id_; }
    int32_t Arming_Delay() const { return arming_delay_; }
    int32_t Arming_Timer() const { return arming_timer_; }
    double Blast_Radius() const { return blast_radius_; }
    bool Armed() const { return armed_; }
    bool Blink_On() const { return blink_on_; }
    int32_t Light_Count() const { return static_cast<int32_t>(lights_.size()); }
    bool Exploded() const { return exploded_; }

private:
    void Trigger_Test();

    const TProjectile_Services* services_;
    uint16_t component_ = 0;
    uint16_t layer_id_ = 0;
    int32_t arming_delay_ = kDefault_Arming_Ms;
    double blast_radius_ = 0;
    bool armed_ = false;
    uint8_t light_colour_ = kLight_Yellow;
    double heading_ = 0, roll_ = 0, pitch_ = 0;
    double heading_rate_ = 0, roll_rate_ = 0, pitch_rate_ = 0;
    double start_rotate_x_ = 0, start_rotate_y_ = 0, start_rotate_z_ = 0;
    double start_scale_x_ = 0, start_scale_y_ = 0, start_scale_z_ = 0;
    bool drawn_ = false;  // not saved
    TMatrix world_ = Matrix_Identity();
    std::vector<TVector> lights_;
    int32_t light_frame_ = 1;    // not saved
    double light_size_ = 0;      // not saved
    uint16_t light_effect_ = 0;  // not saved
    int32_t blink_timer_ = 0;
    bool blink_on_ = false;
    TPreset_Model preset_{};  // not saved
    int32_t arming_timer_ = 0;
    bool exploded_ = false;  // not saved
};

using TSpace_Object_Mine = TMine;
