/*
 * Maps the fallback list's `faces` member to its JSON key, in a table built once.
 */
#include "engine/text/FontFallback.h"

#include "engine/content/FieldTable.h"

namespace engine {

const FieldTable& FontFallback::Fields() {
    using F = FieldsOf<FontFallback>;
    static const FieldTable table = F::Table({F::Member<&FontFallback::faces>("faces")});
    return table;
}

}  // namespace engine
