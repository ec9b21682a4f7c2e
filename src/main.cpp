#include <cstdio>

int main() {
    std::printf("Zentri Alto: the game's window is not built yet; this build only starts and stops.\n");
    return 0;
}
