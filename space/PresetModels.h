#pragma once
#include <string_view>

struct TClass_XFile;
class TWDirect3DxFile;

// A model the campaign loads once and lends to every object drawn with it (mines, cargo pods): its
// model class (starting rotation and scale, light points) and the loaded model, whose root frame
// matrix each borrower sets for the length of its own drawing.
struct TPreset_Model {
    const TClass_XFile* model_class = nullptr;  // nullptr when the campaign has no such preset
    TWDirect3DxFile* model = nullptr;           // nullptr when the model is not loaded
    double radius = 0;                          // the loaded model's radius
};

// The campaign's preset models by name. The null answer has none, so objects that use presets
// run complete without a campaign (they are simply not drawn).
class IPreset_Models {
public:
    virtual ~IPreset_Models() = default;
    // The preset named name (as the campaign names it); every part null when there is none.
    virtual TPreset_Model Find_Preset(std::string_view name) const = 0;
};

class NullPresetModels final : public IPreset_Models {
public:
    TPreset_Model Find_Preset(std::string_view) const override { return {}; }
};
