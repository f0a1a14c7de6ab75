// The receiver of the actions that run-time controls send by name ("Undo:", "NewGame:"): the
// application sets gAppDelegate to its delegate; with none set the actions go nowhere.
#pragma once

class QObject;

class clActionTarget {
public:
    virtual ~clActionTarget() = default;
    // True when the action was carried out.
    virtual bool Perform(const char* action, QObject* sender) = 0;
};

extern clActionTarget* gAppDelegate;
