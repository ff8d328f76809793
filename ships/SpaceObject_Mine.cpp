/*
 * Models a mine that tumbles in place, blinks its lights, arms after a delay and, once armed,
 * looks each step for objects inside its blast radius. Update advances the tumble, the blink and
 * the arming timer once per due step and then calls Trigger_Test. Trigger_Test damages every
 * victim it gathered, plays the explosion, kills the mine in its list and frees its component from
 * the registry. Prepare_Frame builds world_, which Draw, To_World and the light parts read, so it
 * has to run before them each frame; Draw also sets drawn_, which decides whether the lights count
 * as parts. Write and Read keep the same field order, and Read ends by running Setup_Mine again.
 */
#include "ships/SpaceObject_Mine.h"

#include "device/WDX.h"
#include "ships/Comp_Math.h"
#include "space/SpaceObjectList.h"
#include "space/ViewTest.h"
#include "space/XFileObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Copies the elements in their stored order with no transposition, so the layout carries over
// unchanged.
TDX_Matrix To_Device_Matrix(const TMatrix& m) {
    TDX_Matrix out;
    std::copy(m.m.begin(), m.m.end(), std::begin(out.m));
    return out;
}

TMatrix From_Device_Matrix(const TDX_Matrix& m) {
    TMatrix out;
    std::copy(std::begin(m.m), std::end(m.m), out.m.begin());
    return out;
}

// A tumbling rate: a few thousandths of a radian per step, either way.
double Random_Tumble_Rate() {
    // If Random_Range yields 1 the rate is -0.004, and if it yields 10 it is 0.005; a 5 leaves
    // that axis still.
    return (Random_Range(1, 10) - 5) / 1000.0;
}

}  // namespace

// Only a pointer to the services is kept, so they have to outlive the mine. Each axis draws its
// own rate.
TMine::TMine(const TProjectile_Services& services)
    : services_(&services), heading_rate_(Random_Tumble_Rate()), roll_rate_(Random_Tumble_Rate()),
      pitch_rate_(Random_Tumble_Rate()) {}

TMine::~TMine() = default;

// Called when a mine is laid and again from Read. When the component is missing, the arming delay
// falls back to kDefault_Arming_Ms and the blast radius keeps whatever value it had.
void TMine::Setup_Mine(uint16_t component, uint16_t layer_id) {
    component_ = component;
    layer_id_ = layer_id;
    armed_ = false;
    const TShip_Component* c = projectile::Component(*services_, component_);
    if (c != nullptr) {
        // Scaled by 1000 and truncated into int32 range to match the millisecond arming timer: 1.5
        // gives 1500, and 0.0004 gives 0.
        arming_delay_ = Trunc_Clamp<int32_t>(c->mine_activation_time * 1000);
        // A NaN or infinite range gives 0 and a negative one is raised to 0, so the hit query and
        // Grid_Radius never see a negative reach.
        blast_radius_ = std::isfinite(c->maximum_range) ? std::max(c->maximum_range, 0.0) : 0;
    } else {
        arming_delay_ = kDefault_Arming_Ms;
    }
    // Every mine shows the yellow light; the other colours are kept for the record.
    static constexpr const char* kLight_Names[] = {"Red Blinking Light", "Blue Blinking Light",
                                                   "Green Blinking Light", "Yellow Blinking Light"};
    // An out-of-range colour becomes yellow, which keeps colour - 1 inside the four names; colour
    // 4 uses the name at index 3.
    const uint8_t colour =
        light_colour_ >= kLight_Red && light_colour_ <= kLight_Yellow ? light_colour_ : kLight_Yellow;
    light_effect_ = services_->effects->Find_Bitmap_Effect(
        TBitmap_Effect_Type::Blinking_Light, "Blinking Light Standard", kLight_Names[colour - 1]);
    const TBitmap_Effect* light = services_->effects->Effect(light_effect_);
    light_frame_ = 1;
    // The larger side of the light bitmap is the view-test radius in Draw_Part; it is 0 when the
    // effect was not found.
    light_size_ = light != nullptr ? std::max(light->width, light->height) : 0;
    preset_ =
        services_->presets->Find_Preset(c != nullptr ? std::string_view(c->model_file) : kDefault_Preset);
    // The collision radius changes only for a preset with a model and a positive finite radius;
    // otherwise the current radius stays.
    if (preset_.model != nullptr && std::isfinite(preset_.radius) && preset_.radius > 0) {
        Set_Radius(preset_.radius);
    }
}

void TMine::Add_Light(double x, double y, double z) {
    // The order of the calls fixes the part numbers: the first point is part 1.
    lights_.push_back(TVector{Clamp_To_Single(x), Clamp_To_Single(y), Clamp_To_Single(z)});
}

// Only stores the values; Prepare_Frame applies the three rotations each frame, and all six go
// into the save record.
void TMine::Set_Starting_Pose(double rotate_x, double rotate_y, double rotate_z, double scale_x,
                              double scale_y, double scale_z) {
    start_rotate_x_ = rotate_x;
    start_rotate_y_ = rotate_y;
    start_rotate_z_ = rotate_z;
    start_scale_x_ = scale_x;
    start_scale_y_ = scale_y;
    start_scale_z_ = scale_z;
}

// --- The step ---

void TMine::Update(int32_t elapsed_ms) {
    // The base update feeds the step accumulator; the rest runs only when a whole step is due.
    TSpace_Object::Update(elapsed_ms);
    if (!Step_Due()) {
        return;
    }
    // The step is consumed before the exploded check, so a dead mine does not build up pending
    // time.
    Reset_Step();
    if (exploded_) {
        return;
    }
    // Angles grow by the time-scaled rate each step and are not wrapped.
    heading_ += TimeScale(heading_rate_);
    roll_ += TimeScale(roll_rate_);
    pitch_ += TimeScale(pitch_rate_);
    // The sum is widened to 64 bits before clamping so a large scaled step cannot overflow. The
    // timer restarts at 0 and the excess is dropped, so each phase ends on the first step that
    // takes the timer past kBlink_Ms.
    blink_timer_ = Clamp_Int32(int64_t{blink_timer_} + TimeScaleMs(kSpace_Step_Ms));
    if (blink_timer_ > kBlink_Ms) {
        blink_on_ = !blink_on_;
        blink_timer_ = 0;
    }
    // The timer has to pass the delay strictly: with a 2000 ms delay, a timer of exactly 2000 is
    // still unarmed.
    if (!armed_) {
        arming_timer_ = Clamp_Int32(int64_t{arming_timer_} + TimeScaleMs(kSpace_Step_Ms));
        armed_ = arming_timer_ > arming_delay_;
    }
    // Tested in the same step the mine arms, and again each step until something is caught.
    if (armed_) {
        Trigger_Test();
    }
}

// Gathers every victim before damaging any, then explodes once.
void TMine::Trigger_Test() {
    // A mine whose component has left the registry stays harmless for good.
    const TShip_Component* c = projectile::Component(*services_, component_);
    // Without a list there is nothing to query and no way to remove the mine, so it waits.
    TSpace_Object_List* list = List();
    if (c == nullptr || list == nullptr) {
        return;
    }
    const TVector at = Position();
    struct TVictim {
        TSpace_Object* object;
        bool shielded;
    };
    std::vector<TVictim> victims;
    // The mine's own id is skipped, and once kMax_Victims are held the remaining ids are passed
    // over.
    for (uint16_t id : list->Hit_Candidates_At(at, blast_radius_, 0)) {
        if (id == Get_Id() || static_cast<int32_t>(victims.size()) >= kMax_Victims) {
            continue;
        }
        TSpace_Object* other = list->Find(id);
        // The reach test is a negated <=, so a NaN distance or radius also rejects the object.
        if (other == nullptr || !other->Can_Be_Hit() ||
            !(other->Distance_To_Point(at) <= other->Get_Radius() + blast_radius_)) {
            continue;
        }
        // A ship whose shield toward the mine is above 0.5 counts without hull contact; any other
        // object must be hit by a point sphere at the mine's position, and the contact point is
        // not read afterwards.
        const bool shielded = other->Get_Kind() == kKind_Ship && other->Shield_Toward(at) > 0.5;
        TVector point{};
        if (shielded || other->Hit_By_Sphere(at, 0, 1, point)) {
            victims.push_back({other, shielded});
        }
    }
    // Nothing caught: the mine stays armed and tests again next step.
    if (victims.empty()) {
        return;
    }
    // Copied now: the component leaves the registry with the blast.
    const auto damage_type = static_cast<uint8_t>(c->damage_type);
    // An empty effect name on the component falls back to kMine_Explosion.
    const std::string explosion =
        c->explosion_effect.empty() ? std::string(kMine_Explosion) : c->explosion_effect;
    for (const TVictim& v : victims) {
        if (v.shielded) {
            services_->space_effects->Shield_Hit(v.object->Get_Id(), 0, at, kShield_Flash_Red, false, false);
        }
        // For a shielded victim the range is measured to its shield sphere: at 30 from the centre
        // with radius 20 the damage is taken at range 10, and anywhere inside the radius at range
        // 0.
        double d = v.object->Distance_To_Point(at);
        if (v.shielded) {
            // Measured to the shield sphere, but never closer than point blank.
            d = std::max(0.0, d - v.object->Get_Radius());
        }
        // layer_id_ goes in the attacker place, so the hit is credited to the mine's layer.
        v.object->Take_Hit(layer_id_, damage_type, at, c->Damage_At_Range(d));
    }
    services_->space_effects->Explosion(explosion, at, 0, 0, TVector{});
    // Marked before the mine leaves the list, so any later Update returns before the tumble.
    exploded_ = true;
    list->Kill(Get_Id());
    // The instance was the mine itself; nothing else refers to it.
    if (services_->registry != nullptr) {
        // Removed last because c points at this registry entry and every use of it comes before
        // this.
        services_->registry->Remove_Component(component_);
    }
}

// --- Drawing ---

void TMine::Prepare_Frame() {
    // Starts from the preset root frame's own matrix, or identity when there is no model.
    TMatrix w =
        preset_.model != nullptr ? From_Device_Matrix(preset_.model->Root().matrix) : Matrix_Identity();
    // Starting rotations are in steps of pi / 50: a value of 25 is a quarter turn.
    constexpr double kStep = std::numbers::pi / 50;
    // Each turn is multiplied in front, so it acts on the model before the turns already in w.
    if (start_rotate_x_ != 0) {
        w = Matrix_Multiply(Matrix_Rotation_Y(start_rotate_x_ * kStep), w);
    }
    if (start_rotate_y_ != 0) {
        w = Matrix_Multiply(Matrix_Rotation_Z(-(start_rotate_y_ * kStep)), w);
    }
    if (start_rotate_z_ != 0) {
        w = Matrix_Multiply(Matrix_Rotation_X(-(start_rotate_z_ * kStep)), w);
    }
    // The tumble follows the same rule, so heading, multiplied last, turns the model first, then
    // roll, then pitch, then the starting pose; pitch goes in negated.
    w = Matrix_Multiply(Matrix_Rotation_X(-pitch_), w);
    w = Matrix_Multiply(Matrix_Rotation_Y(roll_), w);
    w = Matrix_Multiply(Matrix_Rotation_Z(heading_), w);
    const TVector& p = Position();
    // The position is added to the translation row, so any offset in the preset's root matrix
    // stays on top of it.
    w(3, 0) += p.x;
    w(3, 1) += p.y;
    w(3, 2) += p.z;
    // Stored for Draw, To_World and the light parts.
    world_ = w;
}

void TMine::Draw() {
    // Cleared first, so an early return also hides the lights for this frame.
    drawn_ = false;
    TWDirectX* device = Device();
    if (device == nullptr || preset_.model == nullptr) {
        return;
    }
    // Culled by the view with the collision radius, but only when the mine is in a list.
    if (List() != nullptr && !List()->View().Is_In_View(Position(), Get_Radius())) {
        return;
    }
    // The preset model is shared: it carries this mine's matrix only while the mine draws it.
    TWDX_Frame& root = preset_.model->Root();
    // Restoring matters because Prepare_Frame starts from this root matrix; left changed, the next
    // frame would compound this mine's transform.
    const TDX_Matrix kept = root.matrix;
    root.matrix = To_Device_Matrix(world_);
    Set_Default_Model_State(*device);
    device->Render_Model(*preset_.model);
    root.matrix = kept;
    drawn_ = true;
}

TVector TMine::To_World(const TVector& model_point) const {
    return Transform_Point(world_, model_point);
}

int32_t TMine::Part_Count() const {
    // Lights are parts only when the model was drawn this frame and the blink is in its on phase.
    return drawn_ && blink_on_ ? Light_Count() : 0;
}

float TMine::Part_Camera_Distance(int32_t part) const {
    // Parts are numbered from 1; an out-of-range part gets distance 0.
    if (part < 1 || part > Light_Count()) {
        return 0;
    }
    // Without a list the eye is taken at the origin.
    const TVector eye = List() != nullptr ? List()->View().Eye() : TVector{};
    return Point_Distance(eye, To_World(lights_[static_cast<size_t>(part - 1)]));
}

void TMine::Draw_Part(int32_t part) {
    TWDirectX* device = Device();
    const TBitmap_Effect* light = services_->effects->Effect(light_effect_);
    if (device == nullptr || light == nullptr || part < 1 || part > Light_Count()) {
        return;
    }
    const TVector at = To_World(lights_[static_cast<size_t>(part - 1)]);
    // Each light is culled on its own, with the bitmap's larger side as its radius.
    if (List() != nullptr && !List()->View().Is_In_View(at, light_size_)) {
        return;
    }
    // Centred with half the bitmap's width and height.
    Draw_Effect_Billboard(*device, *light, light_frame_, at, light->width / 2, light->height / 2);
}

// --- Save record ---

bool TMine::Write(TSave_Writer& writer) const {
    // The base record comes first; the fields below must stay in the order Read takes them.
    if (!TSpace_Object::Write(writer)) {
        return false;
    }
    writer.Write_Word(component_);
    writer.Write_Word(layer_id_);
    writer.Write_Integer(arming_delay_);
    writer.Write_Float(blast_radius_);
    writer.Write_Boolean(armed_);
    writer.Write_Byte(light_colour_);
    for (double value : {heading_, roll_, pitch_, heading_rate_, roll_rate_, pitch_rate_}) {
        writer.Write_Float(value);
    }
    writer.Write_Matrix(world_);
    for (double value : {start_rotate_x_, start_rotate_y_, start_rotate_z_, start_scale_x_, start_scale_y_,
                         start_scale_z_}) {
        writer.Write_Float(value);
    }
    // The count and the loop share the 65535 cap, so the count always matches the points that
    // follow.
    writer.Write_Word(static_cast<uint16_t>(std::min<size_t>(lights_.size(), 65535)));
    for (size_t i = 0; i < lights_.size() && i < 65535; ++i) {
        writer.Write_Float(lights_[i].x);
        writer.Write_Float(lights_[i].y);
        writer.Write_Float(lights_[i].z);
    }
    writer.Write_Integer(blink_timer_);
    writer.Write_Boolean(blink_on_);
    writer.Write_Integer(arming_timer_);
    return writer.Ok();
}

// Values go straight into the members, except the component and the layer, which wait until the
// whole record has read cleanly and then go through Setup_Mine. That call clears armed_ and
// replaces the arming delay read here; when the component is still registered, it replaces the
// blast radius too. light_colour_ is read first, so the light Setup_Mine picks matches the save.
bool TMine::Read(TSave_Reader& reader) {
    if (!TSpace_Object::Read(reader)) {
        return false;
    }
    const uint16_t component = reader.Read_Word();
    const uint16_t layer_id = reader.Read_Word();
    arming_delay_ = reader.Read_Integer();
    blast_radius_ = projectile::Read_Real(reader, "a mine's blast radius");
    armed_ = reader.Read_Boolean();
    light_colour_ = reader.Read_Byte();
    for (double* value : {&heading_, &roll_, &pitch_, &heading_rate_, &roll_rate_, &pitch_rate_}) {
        *value = projectile::Read_Real(reader, "a mine's tumble");
    }
    world_ = reader.Read_Matrix();
    for (double* value : {&start_rotate_x_, &start_rotate_y_, &start_rotate_z_, &start_scale_x_,
                          &start_scale_y_, &start_scale_z_}) {
        *value = projectile::Read_Real(reader, "a mine's starting pose");
    }
    // The count comes first, as Write puts it. Each point is clamped to single range, as Add_Light
    // does.
    Read_Counted_Records(reader, lights_, [](TSave_Reader& r) {
        TVector p;
        p.x = Clamp_To_Single(projectile::Read_Real(r, "a mine's light point"));
        p.y = Clamp_To_Single(projectile::Read_Real(r, "a mine's light point"));
        p.z = Clamp_To_Single(projectile::Read_Real(r, "a mine's light point"));
        return p;
    });
    blink_timer_ = reader.Read_Integer();
    blink_on_ = reader.Read_Boolean();
    arming_timer_ = reader.Read_Integer();
    if (!reader.Ok()) {
        return false;
    }
    // A negative saved radius is raised to 0, though Setup_Mine may replace it anyway.
    if (blast_radius_ < 0) {
        blast_radius_ = 0;
    }
    Setup_Mine(component, layer_id);
    const TVector& p = Position();
    if (p.z != 0) {
        Set_Position(p.x, p.y, 0);
    }
    return true;
}
