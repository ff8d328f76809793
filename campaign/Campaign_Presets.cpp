/*
 * Keeps the campaign's preset model classes with their loaded models, and saves them. Add_Preset
 * and Read both pass each preset through Load, which asks the loader for the model and turns it
 * when the class has a starting rotation. The numbered accessors map a 1-based n onto the vector
 * and answer null, empty or 0 outside 1 ... Count. Read clears the list first and installs the new
 * list only after the whole record has been read, so a failed read leaves no presets.
 */
#include "campaign/Campaign_Presets.h"

#include "foundation/DataFile_FieldList.h"
#include "platform/ContentPath.h"

bool Preset_Needs_Turn(const TClass_XFile& c) {
    // Any rotation that is not zero counts: rotations 0, 0, -90 give true.
    return c.start_rotate_x != 0 || c.start_rotate_y != 0 || c.start_rotate_z != 0;
}

void TCampaign_Presets::Load(Preset& preset) const {
    // Reset first, so a preset with no loader holds no model and size 0.
    preset.model.reset();
    preset.size = 0;
    if (loader_ != nullptr) {
        preset.model = loader_->Load_Preset_Model(preset.model_class, preset.model_file,
                                                  Preset_Needs_Turn(preset.model_class), preset.size);
        // The loader may have written a size before failing; a preset without a model always has
        // size 0.
        if (!preset.model) {
            preset.size = 0;
        }
    }
}

void TCampaign_Presets::Add_Preset(const TClass_XFile& model_class) {
    Preset preset;
    Copy_Class(preset.model_class, model_class);
    preset.model_file = model_class.model_file;
    Load(preset);
    presets_.push_back(std::move(preset));
}

const TClass_XFile* TCampaign_Presets::Preset_Class(int32_t n) const {
    return n >= 1 && n <= Count() ? &presets_[static_cast<size_t>(n - 1)].model_class : nullptr;
}

const std::string& TCampaign_Presets::Model_File(int32_t n) const {
    // A static empty string, so the reference returned for a bad n stays valid after the call.
    static const std::string kNone;
    return n >= 1 && n <= Count() ? presets_[static_cast<size_t>(n - 1)].model_file : kNone;
}

const TWDirect3DxFile* TCampaign_Presets::Model(int32_t n) const {
    return n >= 1 && n <= Count() ? presets_[static_cast<size_t>(n - 1)].model.get() : nullptr;
}

double TCampaign_Presets::Size(int32_t n) const {
    return n >= 1 && n <= Count() ? presets_[static_cast<size_t>(n - 1)].size : 0;
}

TPreset_Model TCampaign_Presets::Find_Preset(std::string_view name) const {
    // The search runs from the end, so with two presets named "Mine" at 1 and 2, preset 2 is
    // found.
    for (size_t i = presets_.size(); i > 0; --i) {
        const Preset& p = presets_[i - 1];
        if (Compare_Fold_Ascii(p.model_class.name, name) == 0) {
            return TPreset_Model{&p.model_class, p.model.get(), p.size};
        }
    }
    return {};
}

void TCampaign_Presets::Write(TSave_Writer& writer) const {
    writer.Write_Count(presets_.size(), "preset models");
    for (const Preset& p : presets_) {
        p.model_class.Write(writer);
        writer.Write_String(p.model_file);
    }
}

bool TCampaign_Presets::Read(TSave_Reader& reader) {
    presets_.clear();
    std::vector<Preset> read;
    Read_Counted_Records(reader, read, [](TSave_Reader& r) {
        Preset p;
        p.model_class.Read(r);
        p.model_file = r.Read_String();
        // Both the saved file name and the class's own model file are checked, and empty names are
        // skipped. Checks run only while the reader is sound, so the first refusal's reason is the
        // one kept.
        for (const std::string* name : {&p.model_file, &p.model_class.model_file}) {
            if (r.Ok() && !name->empty()) {
                if (const std::string problem = Content_Name_Problem(*name); !problem.empty()) {
                    r.Fail("the preset model file \"" + *name + "\" is refused: " + problem);
                }
            }
        }
        return p;
    });
    if (!reader.Ok()) {
        return false;
    }
    // Models are loaded only once the whole record has read without failure.
    for (Preset& p : read) {
        Load(p);
    }
    presets_ = std::move(read);
    return true;
}
