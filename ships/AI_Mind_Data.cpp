/*
 * Saves an AI mind as a fixed sequence of untagged fields and reads it back in the same order, so
 * Write and Read must list the fields identically. Read assigns each field as it goes and checks
 * the stream, the system size and the movement type only at the end, so a false result leaves the
 * mind partly overwritten.
 */
#include "ships/AI_Mind_Data.h"

#include "foundation/Io.h"
#include "ships/Save_Checks.h"

#include <string>

void TAI_Mind::Write(TSave_Writer& writer) const {
    writer.Write_String(ai_name);
    writer.Write_Word(ai_type);
    writer.Write_Word(state);
    writer.Write_Integer(x_limit);
    writer.Write_Integer(y_limit);
    writer.Write_Word(movement);
    writer.Write_Word(pattern);
    writer.Write_String(pattern_name);
    writer.Write_Word(pattern_point);
    writer.Write_Float(minimum_distance);
    writer.Write_Float(maximum_distance);
    writer.Write_Integer(state_timer);
    writer.Write_Integer(random_timer);
    writer.Write_Float(last_pattern_x);
    writer.Write_Float(last_pattern_y);
    writer.Write_Float(previous_x);
    writer.Write_Float(previous_y);
}

bool TAI_Mind::Read(TSave_Reader& reader) {
    ai_name = reader.Read_String();
    ai_type = reader.Read_Word();
    state = reader.Read_Word();
    x_limit = reader.Read_Integer();
    y_limit = reader.Read_Integer();
    // Movement is stored as a word but held in 8 bits, so it goes into a 16-bit temporary first;
    // narrowing before the range check would turn 265 into 9 and let it pass.
    const uint16_t movement_read = reader.Read_Word();
    pattern = reader.Read_Word();
    pattern_name = reader.Read_String();
    pattern_point = reader.Read_Word();
    minimum_distance = Read_Finite(reader, "the AI mind's minimum distance");
    maximum_distance = Read_Finite(reader, "the AI mind's maximum distance");
    state_timer = reader.Read_Integer();
    random_timer = reader.Read_Integer();
    last_pattern_x = Read_Finite(reader, "the AI mind's last pattern destination");
    last_pattern_y = Read_Finite(reader, "the AI mind's last pattern destination");
    previous_x = Read_Finite(reader, "the AI mind's previous position");
    previous_y = Read_Finite(reader, "the AI mind's previous position");
    // Stream failure is tested once, after every read; values read from a failed stream are only
    // dropped with the false result.
    if (!reader.Ok()) {
        return false;
    }
    // Zero is accepted: a default-constructed mind has limits 0 x 0.
    if (x_limit < 0 || y_limit < 0) {
        reader.Fail("the AI mind's system size " + std::to_string(x_limit) + " x " + std::to_string(y_limit) +
                    " is negative");
        return false;
    }
    // For example, 10 fails against kLast_AI_Movement_Type of 9, while 0 (none) to 9 pass and are
    // narrowed below.
    if (movement_read > kLast_AI_Movement_Type) {
        reader.Fail("the AI mind's movement type " + std::to_string(movement_read) + " is not 0 to " +
                    std::to_string(kLast_AI_Movement_Type));
        return false;
    }
    movement = static_cast<uint8_t>(movement_read);
    return true;
}
