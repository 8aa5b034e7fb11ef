/*
 * Ties the names used in content to members of the UI components, one table per type, and
 * registers those types with the content loader. Each Fields() builds its table on the first call
 * and hands out that same object afterwards. Being static members of their classes, these
 * functions can also name private fields. A new component needs both a table and a line in
 * RegisterUiContentTypes.
 */
#include "engine/ui/UiContentTypes.h"

#include "engine/content/ContentRegistry.h"
#include "engine/content/FieldTable.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/text/FontFallback.h"

namespace engine {

// The field tables of the UI components live here, next to their registration: the components
// themselves only declare Fields().

const FieldTable& Canvas::Fields() {
    using F = FieldsOf<Canvas>;
    // A function-local static is initialised once even if two threads make the first call
    // together, and it lives until the program ends, so callers may keep the reference.
    static const FieldTable t = F::Table({F::Member<&Canvas::sortOrder>("sortOrder")});
    return t;
}

const FieldTable& RectTransform::Fields() {
    using F = FieldsOf<RectTransform>;
    // The members end in an underscore and their content names do not. Only these lines connect
    // the two, so a member can be renamed without touching content as long as its string stays.
    static const FieldTable t = F::Table({
        F::Member<&RectTransform::anchorMin_>("anchorMin"),
        F::Member<&RectTransform::anchorMax_>("anchorMax"),
        F::Member<&RectTransform::pivot_>("pivot"),
        F::Member<&RectTransform::anchoredPosition_>("anchoredPosition"),
        F::Member<&RectTransform::sizeDelta_>("sizeDelta"),
        F::Member<&RectTransform::safeArea_>("safeArea"),
        F::Member<&RectTransform::mirrorInRtl_>("mirrorInRtl"),
    });
    return t;
}

const FieldTable& CanvasGroup::Fields() {
    using F = FieldsOf<CanvasGroup>;
    // UiSystem::Walk combines these down the tree: alpha 0.5 under a group of 0.5 draws at 0.25,
    // unless ignoreParentGroups restarts the product from 1.
    static const FieldTable t = F::Table({
        F::Member<&CanvasGroup::alpha>("alpha"),
        F::Member<&CanvasGroup::interactable>("interactable"),
        F::Member<&CanvasGroup::blocksRaycasts>("blocksRaycasts"),
        F::Member<&CanvasGroup::ignoreParentGroups>("ignoreParentGroups"),
    });
    return t;
}

const FieldTable& Image::Fields() {
    using F = FieldsOf<Image>;
    static const FieldTable t = F::Table({
        F::Member<&Image::color>("color"),
        F::Member<&Image::raycastTarget>("raycastTarget"),
        F::Member<&Image::sprite>("sprite"),
        F::Member<&Image::shape>("shape"),
        F::Member<&Image::cornerRadius>("cornerRadius"),
        F::Member<&Image::ringWidth>("ringWidth"),
        F::Member<&Image::preserveAspect>("preserveAspect"),
        F::Member<&Image::fillMethod>("fillMethod"),
        F::Member<&Image::fillOrigin>("fillOrigin"),
        F::Member<&Image::fillClockwise>("fillClockwise"),
        F::Member<&Image::fillAmount_>("fillAmount"),
    });
    return t;
}

const FieldTable& Label::Fields() {
    using F = FieldsOf<Label>;
    static const FieldTable t = F::Table({
        F::Member<&Label::color>("color"),
        F::Member<&Label::raycastTarget>("raycastTarget"),
        F::Member<&Label::text>("text"),
        F::Member<&Label::font>("font"),
        F::Member<&Label::maxSize>("maxSize"),
        F::Member<&Label::minSize>("minSize"),
        F::Member<&Label::alignment>("alignment"),
        F::Member<&Label::verticalAlignment>("verticalAlignment"),
        F::Member<&Label::wrap>("wrap"),
        F::Member<&Label::lineSpacing>("lineSpacing"),
        F::Member<&Label::outlineWidth>("outlineWidth"),
        F::Member<&Label::outlineColor>("outlineColor"),
    });
    return t;
}

// The fields every control inherits from Selectable, so that the three control tables cannot drift
// apart. It relies on an alias F in the function that uses it, and ends without a comma so it can
// stand alone, as in Button, or be followed by more entries.
#define TUNNIX_SELECTABLE_FIELDS(T)                                 \
    F::Member<&T::interactable>("interactable"),                    \
        F::Member<&T::targetGraphic>("targetGraphic"),              \
        F::Member<&T::normalColor>("normalColor"),                  \
        F::Member<&T::pressedColor>("pressedColor"),                \
        F::Member<&T::disabledColor>("disabledColor"),              \
        F::Member<&T::pressedScale>("pressedScale")

const FieldTable& Button::Fields() {
    using F = FieldsOf<Button>;
    static const FieldTable t = F::Table({TUNNIX_SELECTABLE_FIELDS(Button)});
    return t;
}

const FieldTable& Toggle::Fields() {
    using F = FieldsOf<Toggle>;
    // isOn is bound to the stored field and not to SetIsOn, so onValueChanged is not part of this
    // path; OnEnable brings the two graphics into line with the field.
    static const FieldTable t = F::Table({
        TUNNIX_SELECTABLE_FIELDS(Toggle),
        F::Member<&Toggle::isOn_>("isOn"),
        F::Member<&Toggle::onGraphic>("onGraphic"),
        F::Member<&Toggle::offGraphic>("offGraphic"),
    });
    return t;
}

const FieldTable& Joystick::Fields() {
    using F = FieldsOf<Joystick>;
    static const FieldTable t = F::Table({
        TUNNIX_SELECTABLE_FIELDS(Joystick),
        F::Member<&Joystick::handle>("handle"),
        F::Member<&Joystick::handleRange>("handleRange"),
        F::Member<&Joystick::deadZone>("deadZone"),
        F::Member<&Joystick::axes>("axes"),
    });
    return t;
}

#undef TUNNIX_SELECTABLE_FIELDS

// Only concrete types are listed. Selectable has a protected constructor and reaches content
// through Button, Toggle and Joystick.
void RegisterUiContentTypes(ContentRegistry& registry) {
    registry.AddComponent<Canvas>();
    registry.AddComponent<RectTransform>();
    registry.AddComponent<CanvasGroup>();
    registry.AddComponent<Image>();
    registry.AddComponent<Label>();
    registry.AddComponent<Button>();
    registry.AddComponent<Toggle>();
    registry.AddComponent<Joystick>();
    // Registered as settings, not as a component: it is not something an object in a scene
    // carries.
    registry.AddSettings<FontFallback>();
}

}  // namespace engine
