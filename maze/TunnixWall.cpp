/*
 * Lists isArrival by name in a table built on first use.
 */
#include "maze/TunnixWall.h"

const engine::FieldTable& TunnixWall::Fields() {
    using F = engine::FieldsOf<TunnixWall>;
    static const engine::FieldTable table = F::Table({F::Member<&TunnixWall::isArrival>("isArrival")});
    return table;
}
