/*
 * Hands control to runProgram, whose result becomes the process's exit status.
 */
#include "app/ProgramEntry.h"

int main() {
    return runProgram();
}
