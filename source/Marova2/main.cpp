// The game's program entry. The application grows here as its subsystems land.

int main(int, char**) {
    return 0;
}
