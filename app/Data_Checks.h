#pragma once
#include "foundation/DataFile_Check.h"

// Every class data file that "orvane --check-data DIR" knows, each checked through the game's own
// loader. A new kind of content adds its file here with one line.
TData_Check_Registry Game_Data_Checks();
