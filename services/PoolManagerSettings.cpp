/*
 * Exposes the pool list to content as "pools", through one table built on the first call.
 */
#include "services/PoolManagerSettings.h"

namespace Vorrel {

const engine::FieldTable& PoolManagerSettings::Fields() {
    using F = engine::FieldsOf<PoolManagerSettings>;
    static const engine::FieldTable table = F::Table({F::Member<&PoolManagerSettings::pools>("pools")});
    return table;
}

}  // namespace Vorrel
