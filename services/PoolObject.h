#pragma once
// PoolObject: the base of every component the object pool hands out. The pool finds a pooled
// template by the concrete type of this component, so a template carries exactly one.
//
// Lifecycle inside a pool:
//   Init    once, right after the pool creates the object (default: deactivates it).
//   Clear   each time the object is sent back (default: deactivates it).
// Between a hand-out and a return the caller owns the object's state: it activates and places it.

#include "engine/scene/Component.h"

namespace Vorrel {

class PoolObject : public engine::Component {
public:
    virtual void Init();
    virtual void Clear();
};

}  // namespace Vorrel
