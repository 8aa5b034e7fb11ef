#pragma once
// A component that records every lifecycle hook it receives into a shared log, so tests can
// check the order of calls across objects ("A.Awake", "B.Awake", "A.OnEnable", ...).

#include "engine/scene/Engine.h"

#include <functional>
#include <string>
#include <vector>

struct ProbeLog {
    std::vector<std::string> calls;
    void Add(const std::string& who, const char* hook) { calls.push_back(who + "." + hook); }
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

class Probe : public engine::Component {
public:
    ProbeLog* log = nullptr;
    std::string id;
    /// Runs inside the named hook (after recording it), for tests that act from hooks.
    std::function<void(Probe&)> onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy;

protected:
    void Awake() override { Record("Awake", onAwake); }
    void OnEnable() override { Record("OnEnable", onEnable); }
    void Start() override { Record("Start", onStart); }
    void Update() override { Record("Update", onUpdate); }
    void LateUpdate() override { Record("LateUpdate", nullptr); }
    void OnDisable() override { Record("OnDisable", onDisable); }
    void OnDestroy() override { Record("OnDestroy", onDestroy); }

private:
    void Record(const char* hook, const std::function<void(Probe&)>& then) {
        if (log) log->Add(id, hook);
        if (then) then(*this);
    }
};

/// A probe on a new live object.
inline Probe& AddProbe(engine::GameObject& o, ProbeLog& log, std::string id) {
    Probe& p = o.AddComponent<Probe>();
    p.log = &log;
    p.id = std::move(id);
    return p;
}
