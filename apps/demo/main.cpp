#include <cstdio>

// Replaced by the real demo once the Qt backend lands.
int main() {
    std::puts("mktree-demo: the screen backend is not built yet.");
    return 0;
}
