// Feeds arbitrary text to the campaign data file loader, builds a live campaign from what it read,
// runs the campaign's lookups and writes and reads its record back, so no campaign file a mod can
// write crashes the game or makes a record it cannot read again.
#include "campaign/Campaign.h"
#include "campaign/Class_Campaign.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    TClass_Campaign definition;
    TClass_Campaign_Data_File_Loader loader("CampaignData.txt", definition);
    loader.Set_Checking(true);
    loader.Load_Text(text);

    TCampaign campaign;
    std::vector<std::string> errors;
    if (!campaign.Create_From_Definition(definition, errors)) {
        return 0;
    }
    campaign.Check_Starting_Map(definition, errors);
    for (const TClass_Campaign_Race& race : definition.races) {
        (void)campaign.Race_Number(race.name);
        (void)campaign.Race_Random_Speech_Color(race.name);
    }
    for (int32_t a = 0; a <= 21; ++a) {
        for (int32_t b = 0; b <= 21; ++b) {
            (void)campaign.Are_Allied(a, b);
        }
    }
    if (campaign.Map_Count() > 0) {
        const TCampaign_Map& first = *campaign.Map(1);
        campaign.Set_Current_Location(1, first.name, first.display_name, 1, 2, 3);
        (void)campaign.Current_Map_Music();
    }

    TSave_Writer writer;
    writer.Begin_Write_Stream(5);
    campaign.Write(writer);
    if (!writer.Ok()) {
        return 0;  // a list longer than a save holds is refused by the writer
    }
    TSave_Reader reader(writer.Take_Bytes(), "fuzz");
    reader.Begin_Read_Stream();
    TCampaign loaded;
    // What the game wrote it must read back, unless a file name in it is one a save may not hold.
    if (!loaded.Read(reader, "/fuzz") && reader.Error().find("is refused") == std::string::npos) {
        __builtin_trap();
    }
    return 0;
}
