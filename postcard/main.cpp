// The postcard program's entry.

#include "error/OutOfMemory.h"
#include "postcard/PostcardEntry.h"

int main(int argc, char** argv) {
    error::installOutOfMemoryHandler();
    return postcardMain(argc, argv);
}
