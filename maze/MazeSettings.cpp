/*
 * Binds the JSON keys of the maze settings to the data members that hold their values.
 */
#include "maze/MazeSettings.h"

const engine::FieldTable& MazeSettings::Fields() {
    using F = engine::FieldsOf<MazeSettings>;
    // Built on the first call and shared by later ones, so the returned reference stays valid
    // after the function ends. The member pointers are checked by the compiler, but the key
    // strings are not: renaming a member forces an edit here, while changing a string alters the
    // key that content files must use. A new setting needs its own line in this table to be part
    // of it, since declaring the member in the class does not add it.
    static const engine::FieldTable table = F::Table({
        F::Member<&MazeSettings::avatarTemplate>("avatarTemplate"),
        F::Member<&MazeSettings::sparkleTemplate>("sparkleTemplate"),
        F::Member<&MazeSettings::confettiTemplate>("confettiTemplate"),
        F::Member<&MazeSettings::bubbleGradient>("bubbleGradient"),
        F::Member<&MazeSettings::floorMaterial>("floorMaterial"),
        F::Member<&MazeSettings::wallMaterial>("wallMaterial"),
        F::Member<&MazeSettings::bridgeMaterial>("bridgeMaterial"),
        F::Member<&MazeSettings::blockMaterial>("blockMaterial"),
        F::Member<&MazeSettings::bubbleMaterial>("bubbleMaterial"),
        F::Member<&MazeSettings::gateMaterial>("gateMaterial"),
        F::Member<&MazeSettings::arrivalMaterial>("arrivalMaterial"),
        F::Member<&MazeSettings::wallHeight>("wallHeight"),
        F::Member<&MazeSettings::labelHeight>("labelHeight"),
        F::Member<&MazeSettings::labelSize>("labelSize"),
        F::Member<&MazeSettings::cameraPitch>("cameraPitch"),
        F::Member<&MazeSettings::cameraFieldOfView>("cameraFieldOfView"),
        F::Member<&MazeSettings::cameraMargin>("cameraMargin"),
        F::Member<&MazeSettings::cameraHudTop>("cameraHudTop"),
        F::Member<&MazeSettings::cameraHudBottom>("cameraHudBottom"),
        F::Member<&MazeSettings::cameraSideMargin>("cameraSideMargin"),
        F::Member<&MazeSettings::startCellPixels>("startCellPixels"),
        F::Member<&MazeSettings::startHudTop>("startHudTop"),
        F::Member<&MazeSettings::finishCloseness>("finishCloseness"),
    });
    return table;
}
