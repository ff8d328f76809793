#pragma once
#include "campaign/Campaign_Part.h"
#include "device/WDX_Model.h"
#include "space/Class_XFiles.h"
#include "space/PresetModels.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Loads the model of a preset through the device layer. The game's loader turns the loaded model
// by the class's starting rotation when asked, so the size it measures is the turned model's.
class IPreset_Model_Loader {
public:
    virtual ~IPreset_Model_Loader() = default;
    // The model in file_name (a name under the campaign's model folders), turned when turn is set;
    // size receives its size after turning. nullptr when it cannot be loaded.
    virtual std::unique_ptr<TWDirect3DxFile> Load_Preset_Model(const TClass_XFile& model_class,
                                                               const std::string& file_name, bool turn,
                                                               double& size) = 0;
};

// A preset's model is turned when any of its class's three starting rotations is not zero
// (negative rotations turn it too, as they do for every model drawn in space).
bool Preset_Needs_Turn(const TClass_XFile& model_class);

// The campaign's preset models (`TCampaign_Presets`): models loaded once and lent to every object
// drawn with them (mines, cargo pods). Each preset owns a copy of its model class and its loaded
// model. Saved in the campaign record as the class records and model file names; reading loads
// every model again. Presets are numbered from 1.
class TCampaign_Presets final : public ICampaign_Part, public IPreset_Models {
public:
    // Without a loader, presets keep their classes but no models (headless tools and tests).
    explicit TCampaign_Presets(IPreset_Model_Loader* loader = nullptr) : loader_(loader) {}

    // Adds a copy of the class and loads its model.
    void Add_Preset(const TClass_XFile& model_class);
    int32_t Count() const { return static_cast<int32_t>(presets_.size()); }
    // The class, model file, model and size of preset n (1 ... Count), or nullptr / empty / 0.
    const TClass_XFile* Preset_Class(int32_t n) const;
    const std::string& Model_File(int32_t n) const;
    const TWDirect3DxFile* Model(int32_t n) const;
    double Size(int32_t n) const;

    // The last preset whose class name equals name, letter case ignored.
    TPreset_Model Find_Preset(std::string_view name) const override;

    // Count (word), then per preset the model class record and the model file name.
    void Write(TSave_Writer& writer) const override;
    // Rebuilds every preset and loads its model again. A model file name that would leave the
    // campaign's folders fails the read.
    bool Read(TSave_Reader& reader) override;
    void Clear() override { presets_.clear(); }

private:
    struct Preset {
        TClass_XFile model_class;
        std::string model_file;
        std::unique_ptr<TWDirect3DxFile> model;
        double size = 0;
    };
    void Load(Preset& preset) const;

    IPreset_Model_Loader* loader_;
    std::vector<Preset> presets_;
};
