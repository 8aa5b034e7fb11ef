/*
 * Keeps at most one camera object of a keyed table switched on by a press. Awake only reports
 * content mistakes, Start shares the two targets with the virtual cameras, and Update turns key
 * presses into calls to Switch, the same entry point an on-screen button uses.
 */
#include "cameras/Cameras.h"

#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/render/VirtualCamera.h"

engine::Ref<Cameras> Cameras::instance;

const engine::FieldTable& Cameras::Fields() {
    using F = engine::FieldsOf<Cameras>;
    static const engine::FieldTable table = F::Table({
        F::Member<&Cameras::cameras>("cameras"),
        F::Member<&Cameras::followTarget>("followTarget"),
        F::Member<&Cameras::lookAtTarget>("lookAtTarget"),
    });
    return table;
}

void Cameras::Awake() {
    const int repeated = cameras.FirstRepeatedKey();
    if (repeated >= 0)
        engine::Log::Error("object \"" + gameObject().name + "\": Cameras.cameras entry " + std::to_string(repeated) +
                           " repeats the key \"" + std::string(engine::KeyName(cameras.entries()[size_t(repeated)].key)) +
                           "\"; a key switches to its first camera only");
    for (size_t i = 0; i < cameras.size(); ++i)
        if (!cameras.entries()[i].value) {
            engine::Log::Error("object \"" + gameObject().name + "\": Cameras.cameras entry " + std::to_string(i) +
                               " (key \"" + std::string(engine::KeyName(cameras.entries()[i].key)) +
                               "\") names no camera object; that key only turns the cameras off");
            // One report is enough: later empty entries are not logged.
            break;
        }
}

void Cameras::Start() {
    for (const auto& entry : cameras.entries()) {
        engine::GameObject* cam = entry.value.Get();
        engine::VirtualCamera* v = cam ? cam->GetComponentInChildren<engine::VirtualCamera>() : nullptr;
        if (!v) continue;
        v->follow = followTarget;
        v->lookAt = lookAtTarget;
    }
}

void Cameras::Update() {
    const engine::Input& in = engine::Input::Get();
    if (!in.anyKeyDown()) return;
    for (const auto& entry : cameras.entries()) {
        // Each key that went down runs a full Switch, so with two down in one frame the first
        // camera is activated and then turned off by the second.
        if (in.GetKeyDown(entry.key)) Switch(entry.key);
    }
}

void Cameras::Switch(engine::Key key) {
    // A repeated key switches to its first camera only, as a dictionary lookup would.
    const engine::Ref<engine::GameObject>* cam = cameras.TryGetValue(key);
    // Must come before the activation, since the chosen camera is in the table too and would be
    // turned off again. Pressing the active camera's key therefore switches it off and on.
    StopAllCams();
    if (cam && cam->Get()) (*cam)->SetActive(true);
}

void Cameras::StopAllCams() {
    for (const auto& entry : cameras.entries())
        if (engine::GameObject* cam = entry.value.Get()) cam->SetActive(false);
}
