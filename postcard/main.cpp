// The postcard program's entry.

#include "postcard/PostcardEntry.h"

int main(int argc, char** argv) { return postcardMain(argc, argv); }
