/*
 * Turns a state word into its ElementState by exact comparison; no word yields
 * kElementStateUnused, and an unmatched one such as "Solid" gives 0.
 */
#include "screens/widgets/ElementState.h"

ElementState parseElementState(const std::string& word) {
    if (word == "solid") return kElementStateSolid;
    if (word == "noPair") return kElementStateNoPair;
    if (word == "final") return kElementStateFinal;
    if (word == "ghost") return kElementStateGhost;
    if (word == "transparency") return kElementStateTransparency;
    return kElementStateNone;
}
