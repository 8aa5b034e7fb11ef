#pragma once
// Services: how the lowest modules of the engine (time, input, log, trace, random numbers, the
// application facts) reach the running instance of one another without knowing the Engine that
// owns them. The Engine fills the table in when it is made and clears it when it goes, so these
// modules depend only on this header and the scene layer stays above them.
//
// `Services::Instance` is the running engine's table, or null when no engine runs (code that may
// run before or after an engine, such as logging, checks for null).

namespace engine {

class Application;
class Input;
class Logger;
class Random;
class Time;
class Trace;

struct Services {
    static Services* Instance;

    Logger* log = nullptr;
    Trace* trace = nullptr;
    Time* time = nullptr;
    Random* random = nullptr;
    Application* app = nullptr;
    Input* input = nullptr;
};

}  // namespace engine
