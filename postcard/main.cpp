// The postcard program's entry. Until the sender lands it sends nothing and fails.

int main(int, char**) {
    return 1;
}
