#pragma once
// Cameras: a keyboard (and on-screen button) camera switcher. A table maps keys to camera objects; a key that goes down
// makes its camera object the only active one of the table. Before the first frame every virtual
// camera of the table gets the shared follow and look-at targets.
//
// Lifecycle:
//   Awake     a key written twice in the table is reported (its later entries never switch)
//   OnEnable  becomes Instance (the last enabled switcher)
//   Start     for each camera object in table order: the first VirtualCamera on it or its active
//             descendants gets followTarget and lookAtTarget; objects without one (or inactive)
//             are skipped
//   Update    for each key in table order that went down this frame: StopAllCams(), then the
//             key's camera object is activated. With several keys down in one frame the last in
//             table order wins. Nothing changes before the first press.

#include "cameras/KeyCam.h"
#include "engine/content/FieldTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Cameras : public engine::Component {
public:
    /// The last enabled switcher.
    static Cameras* Instance() { return instance.Get(); }

    KeyCam cameras;
    engine::Ref<engine::Transform> followTarget;
    engine::Ref<engine::Transform> lookAtTarget;

    /// Deactivates every camera object of the table.
    void StopAllCams();
    /// What a press of `key` does: StopAllCams(), then the key's first camera object is
    /// activated. A key not in the table only stops them. The keys and the on-screen buttons
    /// (CameraSwitchButton) both come here.
    void Switch(engine::Key key);

    static const engine::FieldTable& Fields();

protected:
    void Awake() override;
    void OnEnable() override { instance = this; }
    void Start() override;
    void Update() override;

private:
    static engine::Ref<Cameras> instance;
};
