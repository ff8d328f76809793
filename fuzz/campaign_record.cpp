// Reads arbitrary bytes as a saved campaign record: whatever a damaged or crafted "campaign.dat"
// holds, reading must never crash, read past a list or allocate without bound, a failed read must
// leave the campaign empty, and a record that reads must write and read back the same.
#include "campaign/Campaign.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TSave_Reader reader(std::string(reinterpret_cast<const char*>(data), size), "campaign.dat");
    reader.Begin_Read_Stream();
    TCampaign campaign;
    if (!campaign.Read(reader, "/fuzz")) {
        if (campaign.Map_Count() != 0 || campaign.Race_Count() != 0 || campaign.Appearance_Count() != 0) {
            __builtin_trap();
        }
        return 0;
    }
    for (int32_t a = 0; a <= 21; ++a) {
        (void)campaign.Are_Allied(a, a);
        (void)campaign.Defense_Offset(a);
    }
    campaign.Advance_Appearances(1);
    (void)campaign.First_Due_Appearance(campaign.Current_Map_Name());
    (void)campaign.Take_Site_Texts("x", "", "");

    TSave_Writer writer;
    writer.Begin_Write_Stream(reader.Selector());
    campaign.Write(writer);
    const std::string first = writer.Bytes();
    TSave_Reader again(writer.Take_Bytes(), "again");
    again.Begin_Read_Stream();
    TCampaign copy;
    if (!copy.Read(again, "/fuzz")) {
        __builtin_trap();
    }
    TSave_Writer second;
    second.Begin_Write_Stream(reader.Selector());
    copy.Write(second);
    if (second.Bytes() != first) {
        __builtin_trap();
    }
    return 0;
}
