#pragma once
#include <array>

// The console's debug switches, toggled by name from the command console and saved with the game
// options. Each subsystem reads the ones it honours; all are off in a normal game.
struct DebugSwitches {
    bool hideship = false;          // the player's own ship is not drawn
    bool stop = false;              // computer ships do not think
    bool nomove = false;            // computer ships do not steer
    bool playeristarget = false;    // every computer ship targets the player
    bool showfiringpoints = false;  // ships draw their firing points
    bool inv = false;               // the player's ship takes no damage
    bool sysmapall = false;         // the system map and the radar show every object
    bool showtargetid = false;      // the HUD shows the target's object id
    bool listfiringpoints = false;  // firing points are listed in the log
    bool collisiongrid = false;     // the collision grid and the path search marks are drawn
    bool hidereticle = false;       // the target bracket is not drawn
    bool lrs = false;               // long-range scan
    bool movecomps = false;         // components can be moved anywhere, not only when docked
    bool showmodelcenter = false;   // model objects draw their centre axes

    // The switches from the 14 flags in the order the game options save them: hideship, stop,
    // nomove, playeristarget, showfiringpoints, inv, sysmapall, showtargetid, listfiringpoints,
    // collisiongrid, hidereticle, lrs, movecomps, showmodelcenter.
    static DebugSwitches From_Flags(const std::array<bool, 14>& flags) {
        DebugSwitches s;
        bool* const fields[14] = {
            &s.hideship,    &s.stop,      &s.nomove,       &s.playeristarget,   &s.showfiringpoints,
            &s.inv,         &s.sysmapall, &s.showtargetid, &s.listfiringpoints, &s.collisiongrid,
            &s.hidereticle, &s.lrs,       &s.movecomps,    &s.showmodelcenter};
        for (size_t i = 0; i < flags.size(); ++i) {
            *fields[i] = flags[i];
        }
        return s;
    }
};
