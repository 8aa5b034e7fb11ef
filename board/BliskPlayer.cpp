#include "board/BliskPlayer.h"

namespace Vorrel {

const engine::FieldTable& BliskPlayer::Fields() {
    using F = engine::FieldsOf<BliskPlayer>;
    static const engine::FieldTable table = F::Table({F::Member<&BliskPlayer::bubbleColor>("bubbleColor")});
    return table;
}

}  // namespace Vorrel
