/*
 * Ties the column names of the table sheets to the fields of the row structs, so that a sheet row
 * can be read into a typed struct. All the work sits in the initializer of one function-local
 * static: the first call of Register runs it, and later calls find it done. C++ makes a second
 * thread wait while the first is still inside the initializer.
 */
#include "game/data/tables/table_rows.h"

#include "game/data/gdl/gdl_row_registry.h"
#include "game/data/tables/boss_dob.h"
#include "game/data/tables/cost_dob.h"
#include "game/data/tables/earn_dob.h"
#include "game/data/tables/level_dob.h"
#include "game/data/tables/offline_dob.h"
#include "game/data/tables/reward_dob.h"

namespace Puzzle::Data {

using Lib::Gridlo::GDLRegisterRow;

void TableRows::Register() {
    // Registered on first use rather than by static objects: the registry then exists
    // for certain, and no linker can drop a registration-only file.
    static const bool registered = [] {
        // A quoted name and its member pointer are joined only by this line. Renaming a field in
        // the struct leaves the text untouched, and the text is what has to agree with the sheet.
        GDLRegisterRow<CostDOB>("CostDOB")
            .Column("Lv", &CostDOB::Lv)
            .Column("Cost", &CostDOB::Cost)
            .Column("IncPerUnit", &CostDOB::IncPerUnit);
        // Every row type here binds an Lv column, because FindByLevel picks a row by comparing
        // row.Lv.
        GDLRegisterRow<EarnDOB>("EarnDOB")
            .Column("Lv", &EarnDOB::Lv)
            .Column("LoseMin", &EarnDOB::LoseMin)
            .Column("LoseMax", &EarnDOB::LoseMax)
            .Column("WinMin", &EarnDOB::WinMin)
            .Column("WinMax", &EarnDOB::WinMax);
        GDLRegisterRow<OfflineDOB>("OfflineDOB")
            .Column("Lv", &OfflineDOB::Lv)
            .Column("GemPerMinute", &OfflineDOB::GemPerMinute);
        GDLRegisterRow<RewardDOB>("RewardDOB").Column("Lv", &RewardDOB::Lv).Column("Multiply", &RewardDOB::Multiply);
        // Fifteen slots, three groups of five, are bound one by one. A new slot needs both a field
        // and a line here.
        GDLRegisterRow<LevelDOB>("LevelDOB")
            .Column("Lv", &LevelDOB::Lv)
            .Column("R1_1", &LevelDOB::R1_1)
            .Column("R1_2", &LevelDOB::R1_2)
            .Column("R1_3", &LevelDOB::R1_3)
            .Column("R1_4", &LevelDOB::R1_4)
            .Column("R1_5", &LevelDOB::R1_5)
            .Column("R2_1", &LevelDOB::R2_1)
            .Column("R2_2", &LevelDOB::R2_2)
            .Column("R2_3", &LevelDOB::R2_3)
            .Column("R2_4", &LevelDOB::R2_4)
            .Column("R2_5", &LevelDOB::R2_5)
            .Column("R3_1", &LevelDOB::R3_1)
            .Column("R3_2", &LevelDOB::R3_2)
            .Column("R3_3", &LevelDOB::R3_3)
            .Column("R3_4", &LevelDOB::R3_4)
            .Column("R3_5", &LevelDOB::R3_5);
        // Two sets of the same five columns, with suffix 1 and 2, give room for two bosses in one
        // row.
        GDLRegisterRow<BossDOB>("BossDOB")
            .Column("Lv", &BossDOB::Lv)
            .Column("C", &BossDOB::C)
            .Column("Id1", &BossDOB::Id1)
            .Column("Hp1", &BossDOB::Hp1)
            .Column("Dmg1", &BossDOB::Dmg1)
            .Column("AtkRate1", &BossDOB::AtkRate1)
            .Column("Pos1", &BossDOB::Pos1)
            .Column("Id2", &BossDOB::Id2)
            .Column("Hp2", &BossDOB::Hp2)
            .Column("Dmg2", &BossDOB::Dmg2)
            .Column("AtkRate2", &BossDOB::AtkRate2)
            .Column("Pos2", &BossDOB::Pos2);
        // The value carries no meaning; the lambda must return something to initialize the static.
        return true;
    }();
    (void)registered;
}

}  // namespace Puzzle::Data
