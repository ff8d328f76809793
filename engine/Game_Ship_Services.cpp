/*
 * Builds the service table lent to ships. The constructor starts from the table of null answers
 * and points its flight, damage, weapons, pilot, projectiles and effects slots at members of this
 * object, so those addresses stay valid only while the object lives. The setters later swap the
 * campaign-dependent slots and put a null answer back whenever they are given null. They also hand
 * sound, space effects, bitmap effects and preset models to the projectile launcher.
 */
#include "engine/Game_Ship_Services.h"

#include "campaign/Campaign_Content.h"

TGame_Ship_Services::TGame_Ship_Services(TCampaign_Content& content)
    : pilot_(content.AI_Script().Script()), services_(Ship_Services_With_Nulls()) {
    launcher_.Set_Registry(&content.Components());
    services_.flight = &flight_;
    services_.damage = &damage_;
    services_.weapons = &weapons_;
    services_.pilot = &pilot_;
    services_.projectiles = &launcher_;
    services_.effects = &effects_;
}

TGame_Ship_Services::~TGame_Ship_Services() = default;

void TGame_Ship_Services::Set_Campaign_Rules(ICampaign_Rules* rules) {
    services_.campaign = rules != nullptr ? rules : &Null_Campaign_Rules();
}

void TGame_Ship_Services::Set_Captain(ICaptain* captain) {
    services_.captain = captain != nullptr ? captain : Ship_Services_With_Nulls().captain;
}

void TGame_Ship_Services::Set_Space_Effects(ISpace_Effects* effects) {
    services_.space_effects = effects != nullptr ? effects : &Null_Space_Effects();
    launcher_.Set_Space_Effects(effects);
}

void TGame_Ship_Services::Set_Sound(ISound* sound) {
    services_.sound = sound != nullptr ? sound : Ship_Services_With_Nulls().sound;
    launcher_.Set_Sound(sound);
}

void TGame_Ship_Services::Set_Bitmap_Effects(const TBitmap_Effect_List* effects) {
    effects_.Set_Table(effects);
    launcher_.Set_Bitmap_Effects(effects);
}

void TGame_Ship_Services::Set_Preset_Models(const IPreset_Models* presets) {
    launcher_.Set_Preset_Models(presets);
}
