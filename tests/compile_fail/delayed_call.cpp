// Built by the tests twice: with OPERATION set to a real operation it must
// build; with a misspelt one the compiler must refuse it. A delayed call
// names its operation by member, so a typo cannot reach play.
#include "rooms/room1/DoorPWController.h"

class DelayedCallProbe : public DoorPWController {
public:
    void Try() { Invoke(&DoorPWController::OPERATION, 0.3); }
};
