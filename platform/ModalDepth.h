// The number of modal runs (dialogs, sheets, alerts) open at this moment.
#pragma once

namespace platform {

// The modal-run service enters on every modal run it opens and leaves when that run ends.
// Work that must stand still while the player answers a dialog (the game clock) reads it.
class ModalDepth {
public:
    static int Get();
    static void Enter();
    static void Leave(); // never goes below zero
};

// Counts one modal run for the life of a scope.
class ModalRunScope {
public:
    ModalRunScope() { ModalDepth::Enter(); }
    ~ModalRunScope() { ModalDepth::Leave(); }
    ModalRunScope(const ModalRunScope&) = delete;
    ModalRunScope& operator=(const ModalRunScope&) = delete;
};

} // namespace platform
