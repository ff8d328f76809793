#pragma once
#include "foundation/DataFile_Convert.h"
#include "foundation/DataFile_FieldList.h"
#include "foundation/DataFile_Parser.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The base of every class data file loader. A subclass turns each record of one kind of file into
// an object; the base reads the records, finds fields by name and collects the error lines, each
// with the line of the file it is about. Load never throws: a file that cannot be read, or a
// subclass that throws while building an object, becomes the line
//     Unable to load data file: "<file name>".
//
// Writing a loader:
//
//     // Reads "Nebulae.txt": one nebula type per record.
//     class TNebula_Type_Loader : public TData_File_Loader {
//     public:
//         TNebula_Type_Loader(std::filesystem::path file, std::vector<TNebula_Type>& types)
//             : TData_File_Loader(std::move(file)), types_(types) {}
//
//     protected:
//         void Process_Record(int32_t /*record_number*/) override {
//             TNebula_Type t;
//             t.name = Read_String("Nebula Name");
//             Set_Record_Name(t.name);                    // later messages name this record
//             t.radius = Read_Float("Radius");            // required: reported when missing
//             t.glow = Read_Color("Glow Color", false);   // optional: silent when missing
//             const uint16_t count = Read_Word("Number Of Layers");
//             for (uint16_t i = 1; i <= count; ++i) {     // "Layer 1 Image", "Layer 2 Image", ...
//                 t.layers.push_back(Read_String("Layer " + std::to_string(i) + " Image"));
//             }
//             const std::string blend = Read_String("Blend Mode");
//             t.blend = Find_Blend_Mode(blend);           // enumeration names match exactly
//             if (t.blend == 0) {
//                 Report_Unknown_Value(blend, "Blend Mode");
//             }
//             types_.push_back(std::move(t));
//         }
//
//     private:
//         std::vector<TNebula_Type>& types_;
//     };
//
//     // The owner's load routine:
//     types.clear();
//     TNebula_Type_Loader loader(path, types);
//     bool ok = Load_Data_File(loader, "Nebula Class Data File Errors: ");
//
// The data checker (orvane --check-data) runs the same loader with Set_Checking(true). It adds
// errors of its own (Check_Errors) where the game would go on with something its author did not
// mean: a number that is not one, data with no "*END*" line (a file cut short), and a name that
// refers to nothing (see Check_Reference); and warnings about the format's other silent traps:
// records after an empty record, a yes/no value that is neither, fields the loader never asks for,
// a field given twice in a record.
//
// A name in a record that refers to another record or file is checked where it is read:
//     t.model = Read_String("Model Class");
//     Check_Reference(kData_Reference_Model_Class, t.model, "Model Class");
// The game installs no resolver, so this costs nothing there; the checker's resolver answers why a
// name cannot be found, and each reason becomes an error at the field's line.

// What a name in a record refers to, as the checker's resolver is asked about it.
struct TData_Reference {
    std::string_view kind;     // one of the kData_Reference_... kinds below
    std::string_view name;     // the value as written
    std::string_view context;  // what the kind needs besides: the layout of a slot group, ...
    int32_t number = 0;        // the kind's count: the n-th use of a slot group in the record
};
inline constexpr std::string_view kData_Reference_Model_Class = "model class";
// A model file; context: the override texture that replaces the model's own textures (empty when
// the model's own are used).
inline constexpr std::string_view kData_Reference_Model_File = "model file";
inline constexpr std::string_view kData_Reference_Texture = "texture";
inline constexpr std::string_view kData_Reference_Effect_Picture = "effect picture";
inline constexpr std::string_view kData_Reference_Component_Class = "component class";
inline constexpr std::string_view kData_Reference_Layout = "component layout";
// A slot group; context: the layout's name; number: how many components of the record go into
// the group so far, this one included.
inline constexpr std::string_view kData_Reference_Slot_Group = "slot group";
// A weapon's look; context: the weapon type, the family of weapon effects it is found in.
inline constexpr std::string_view kData_Reference_Weapon_Effect = "weapon effect";
// An explosion: an "Explosion" bitmap effect of that family, or of that name in any family.
inline constexpr std::string_view kData_Reference_Explosion_Effect = "explosion effect";

// The checker's answer about a reference: every reason it cannot be resolved; none when it can.
using TData_Reference_Resolver = std::function<std::vector<std::string>(const TData_Reference&)>;

class TData_File_Loader : private TField_Conversion_Listener {
public:
    // Stores the file name; nothing is read until Load.
    explicit TData_File_Loader(std::filesystem::path file_name);
    ~TData_File_Loader() override = default;
    TData_File_Loader(const TData_File_Loader&) = delete;
    TData_File_Loader& operator=(const TData_File_Loader&) = delete;

    // Reads the whole file: Begin_Load, Process_Record for every record, End_Load. Errors are
    // cleared first. Never throws; objects built before a failure stay built.
    void Load();
    // The same on bytes held in memory (tests, fuzzing); File_Name is still the name in messages.
    void Load_Text(std::string text);

    const std::filesystem::path& File_Name() const { return file_name_; }
    // The error lines collected by the last load, word for word; empty after a clean load.
    const std::vector<std::string>& Errors() const { return errors_.Texts(); }
    // The same with the line of the file each is about.
    const TData_File_Error_List& Error_List() const { return errors_; }

    // Checking (the data checker): warnings about silent traps, and the reason behind an "Unable
    // to load data file" line. Off by default; the game never looks at them.
    void Set_Checking(bool on) { checking_ = on; }
    bool Checking() const { return checking_; }
    const TData_File_Error_List& Warnings() const { return warnings_; }
    // The checker's own errors (malformed numbers, unresolved names, no "*END*"), apart from the
    // game's error lines.
    const TData_File_Error_List& Check_Errors() const { return check_errors_; }
    const std::string& Failure_Reason() const { return failure_reason_; }
    // The resolver names are checked with while checking (none: references are not checked).
    void Set_Reference_Resolver(TData_Reference_Resolver resolver) { resolver_ = std::move(resolver); }

    // --- For subclasses and the helpers they call while a record is processed ---

    // The 1-based number of the record being processed, and the line it starts at.
    int32_t Record_Number() const { return record_number_; }
    int32_t Record_Line() const { return fields_.First_Line(); }
    // The name messages give the record; it stays in force for later records until set again.
    const std::string& Record_Name() const { return record_name_; }
    void Set_Record_Name(std::string name) { record_name_ = std::move(name); }
    // The entries of the current record, in the order read.
    const TData_File_Field_List& Fields() const { return fields_; }

    // Clears value, then looks name up in the current record without regard to ASCII case. When
    // found, value receives the last value given for it and the result is true. When not found the
    // result is false and, if required, this error line is added:
    //     Could not find field "<name>" in record "<record name>".
    // or, while the record has no name:
    //     Could not find field "<name>" in record <record number>.
    bool Get_Field(std::string_view name, std::string& value, bool required);
    // Adds the line
    //     Unknown value "<value>" for <field name> in record "<record name>".
    // (the record number in the last quotes while the record has no name). For a value that names
    // no member of the expected enumeration or list.
    void Report_Unknown_Value(std::string_view value, std::string_view field_name);
    // Adds an error line of the loader's own, about the named field's line (or the record's).
    void Add_Error(std::string text, std::string_view field_name = {});
    // Adds a warning for the data checker (dropped unless checking), about the field's line.
    void Add_Warning(std::string text, std::string_view field_name = {});
    // The same about a line given (for a problem found after the record, at End_Load).
    void Add_Warning_At(std::string text, int32_t line);
    // Adds an error for the data checker (dropped unless checking), about the field's line, or
    // about line when it is given (for a problem found after the record, at End_Load).
    void Add_Check_Error(std::string text, std::string_view field_name = {});
    void Add_Check_Error_At(std::string text, int32_t line);
    // While checking with a resolver: asks it about the name read from field_name (nothing for an
    // empty name) and adds each reason as the error
    //     <field name> "<name>" in record "<record name>": <reason>
    // at the field's line.
    void Check_Reference(std::string_view kind, std::string_view name, std::string_view field_name,
                         std::string_view context = {}, int32_t number = 0);
    // The line of the named field of the current record (its last entry), or the record's line.
    int32_t Field_Line(std::string_view field_name) const;

    // Get_Field followed by the conversion of the same name; a missing field gives the default
    // (empty, false or 0) and, when required, the "Could not find field" line.
    std::string Read_String(std::string_view name, bool required = true);
    bool Read_Boolean(std::string_view name, bool required = true);
    int32_t Read_Integer(std::string_view name, bool required = true);
    uint16_t Read_Word(std::string_view name, bool required = true);
    uint8_t Read_Byte(std::string_view name, bool required = true);
    double Read_Float(std::string_view name, bool required = true);
    uint32_t Read_Color(std::string_view name, bool required = true);
    uint32_t Read_3D_Color(std::string_view name, bool required = true);

protected:
    // Called once before the first record; nothing in the base.
    virtual void Begin_Load() {}
    // Reads the fields of the current record and builds its object.
    virtual void Process_Record(int32_t record_number) = 0;
    // Called once after the last record; nothing in the base.
    virtual void End_Load() {}

private:
    void Run(std::string text);
    void Fail(std::string reason);
    std::string Record_Reference() const;  // "\"<record name>\"" or the record number
    void Conversion_Problem(std::string_view value, std::string_view problem, Severity severity) override;
    void Check_Record_Fields();

    std::filesystem::path file_name_;
    int32_t record_number_ = 0;
    TData_File_Error_List errors_;
    TData_File_Field_List fields_;
    std::string record_name_;

    bool checking_ = false;
    TData_File_Error_List warnings_;
    TData_File_Error_List check_errors_;
    TData_Reference_Resolver resolver_;
    std::string failure_reason_;
    // While checking: the folded names the loader asked for in this record, and the entries it
    // fetched (newest last), so a conversion warning can name its field.
    std::unordered_set<std::string> asked_names_;
    std::vector<int32_t> fetched_;
    bool last_lookup_missing_ = false;
};

// The largest class data file read; a larger one is refused with "Unable to load data file".
constexpr uint64_t kMax_Data_File_Bytes = uint64_t{256} << 20;

// The owner's load routine after its loader is made: loads the file and, when error lines were
// collected, shows them with Show_Error_List under header followed by the file name. True when the
// file loaded without an error line.
bool Load_Data_File(TData_File_Loader& loader, std::string_view header);
// The same for owners that hand the error lines to their caller: error_list is replaced by them.
bool Load_Data_File(TData_File_Loader& loader, std::vector<std::string>& error_list);
