// The toolkit's wait cursor: the application's override cursor, pushed by each hold and taken
// back when it ends.
#pragma once

#include <vector>

#include "platform/WaitCursor.h"

namespace platform::qt {

class QtWaitCursor : public WaitCursor {
public:
    void Show() override;
    void Hide() override;

private:
    // For each hold open now: whether it pushed a cursor (there is none to push without an
    // application object), so that its end takes back only its own.
    std::vector<bool> pushed;
};

} // namespace platform::qt
