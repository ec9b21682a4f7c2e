#include "foundation/SharedNames.h"

std::string signatureSalt() {
    // The built-in default; the server and the enciphered defaults of the configuration must
    // agree with it.
    return "R7kT2mXq9LwB4vHs";
}
